/*
 * Builds the dialog in code and carries the editor options through it. ConfigureEditor writes them
 * into the controls, runs the dialog and reads the controls back only after OK. The background
 * colour has no variable of its own: ShowColor stores it in the palette of bgColorLabel, and
 * ChosenColor reads it from there. The radio groups hold their values as item indexes, so the
 * order of their captions matters as much as the wording.
 */
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/ReadableColours.h"
#include "tagdialogs/TagDialogLook.h"
#include "widgets/DialogPolicy.h"

#include "core/NumberText.h"
#include "widgets/FontConversion.h"
#include "widgets/TitleWidth.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// The version item for a format version: 1.0 is the first; versions from 5 up
// choose the last, versions below 1 (and NaN) none.
int VersionItemIndex(float version) {
    // Written as a negation because every comparison with NaN is false; a plain "version < 1"
    // would let NaN through to the cast.
    if (!(version >= 1.0f))
        return -1;
    // Tested before the cast, since converting a huge or infinite float to int is undefined.
    if (version >= 5.0f)
        return 3;
    // 2.7 is cut to 2 and gives index 1, the item "2.0"; 4.9 gives index 3.
    return int(std::trunc(version)) - 1;
}

} // namespace

TConfigEditorForm::TConfigEditorForm(QWidget* parent) : QDialog(parent) {
    ApplyTagDialogLook(this, QStringLiteral("Configure Editor"));

    Label1 = new QLabel(QStringLiteral("Background Color:"), this);
    bgColorLabel = new TActionLabel(QStringLiteral("clWhite"), this);
    bgColorLabel->setAlignment(Qt::AlignCenter);
    // A swatch wider than its caption, as it was drawn at the forms' own font.
    bgColorLabel->setMinimumWidth(CharacterWidths(bgColorLabel, 13));
    bgColorLabel->setAutoFillBackground(true);
    bgColorLabel->setCursor(Qt::PointingHandCursor);
    ShowColor(clWhite);
    // ShowColor has just written the hex form as the caption; this puts the name back until the
    // next ShowColor.
    bgColorLabel->setText(QStringLiteral("clWhite"));
    connect(bgColorLabel, &TActionLabel::MouseUp, this, [this](Qt::MouseButton button) {
        // The label also reports the right button, and the menu key as the right button; neither
        // opens the colour dialog.
        if (button == Qt::LeftButton)
            bgColorLabelClick();
    });

    PlainTextCheckBox =
        new QCheckBox(QStringLiteral("Show plain text (=ignore all formats)"), this);
    // toggled also fires when code changes the tick, so ConfigureEditor's setChecked updates the
    // update mode group too. It stays silent when the tick does not change, which fits the start:
    // box unticked, group enabled.
    connect(PlainTextCheckBox, &QCheckBox::toggled, this,
            &TConfigEditorForm::PlainTextCheckBoxClick);

    UpdateModeRadioGroup =
        new TRadioGroup(QStringLiteral("Update Mode"),
                        {QStringLiteral("Update on Key-Up"), QStringLiteral("Update on Change"),
                         QStringLiteral("Update on Enter-Key"), QStringLiteral("Manual Update")},
                        1, this);
    UpdateModeRadioGroup->SetItemIndex(0);

    InsertModeRadioGroup = new TRadioGroup(
        QStringLiteral("Insert Mode"),
        {QStringLiteral("Insert at Cursor"), QStringLiteral("Insert at Text-End")}, 1, this);
    InsertModeRadioGroup->SetItemIndex(0);

    VersionRadioGroup = new TRadioGroup(QStringLiteral("Using QOR Version"),
                                        {QStringLiteral("1.0"), QStringLiteral("2.0"),
                                         QStringLiteral("3.0"), QStringLiteral("4.0")},
                                        2, this);
    VersionRadioGroup->SetItemIndex(3);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {Button1, Button2})
        UseControlColours(button);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(Label1);
    colourRow->addWidget(bgColorLabel);
    colourRow->addStretch();
    // OK at the left edge, Cancel at the right, below the groups.
    auto* buttonRow = CreateButtonRow({Button1, Button2}, TButtonRowAlignment::Spread);
    auto* form = new QVBoxLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addLayout(colourRow);
    form->addWidget(PlainTextCheckBox);
    form->addWidget(UpdateModeRadioGroup);
    form->addWidget(InsertModeRadioGroup);
    form->addWidget(VersionRadioGroup);
    form->addLayout(buttonRow);
    form->activate(); // fixed from the start, not only once shown
    SetUpDialogKeys(*this, *bgColorLabel);
}

TColor TConfigEditorForm::ChosenColor() const {
    // The caption is not parsed; the palette entry set by ShowColor is the stored value, so
    // nothing else should recolour the label's Window role.
    return FromQColor(bgColorLabel->palette().color(QPalette::Window));
}

void TConfigEditorForm::ShowColor(TColor color) {
    QPalette pal = bgColorLabel->palette();
    const QColor swatch = ToQColor(color);
    pal.setColor(QPalette::Window, swatch);
    pal.setColor(QPalette::WindowText, ContrastingColor(swatch));
    bgColorLabel->setPalette(pal);
    bgColorLabel->setText(QString::fromStdString(ColorToHex(color, true)));
}

void TConfigEditorForm::bgColorLabelClick() {
    // An Enter that reaches the label while its colour dialog is open must not
    // start that dialog over, which would drop the colour chosen in it so far.
    if (ColorDialog1->isVisible())
        return;
    // It starts at the colour it changes, so OK alone keeps that colour.
    ColorDialog1->setCurrentColor(ToQColor(ChosenColor()));
    // Cancel leaves the swatch, and with it the chosen colour, as it was.
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    ShowColor(FromQColor(ColorDialog1->selectedColor()));
}

void TConfigEditorForm::PlainTextCheckBoxClick() {
    // The group is only disabled. Its selection stays, and ConfigureEditor still reads it on OK,
    // so the update mode survives a switch to plain text.
    UpdateModeRadioGroup->setEnabled(!PlainTextCheckBox->isChecked());
}

bool ConfigureEditor(TConfigEditorForm& form, TEditorOptions& options) {
    // Every control is set on each call, so choices left in the form by a cancelled run do not
    // show up again.
    form.ShowColor(options.Background);
    form.PlainTextCheckBox->setChecked(options.PlainText);
    form.UpdateModeRadioGroup->SetItemIndex(ModeNumber(options.UpdateMode));
    form.InsertModeRadioGroup->SetItemIndex(ModeNumber(options.InsertMode));
    form.VersionRadioGroup->SetItemIndex(VersionItemIndex(options.Version));
    // Returns before the first write, which is what keeps the options untouched on Cancel.
    if (form.exec() != QDialog::Accepted)
        return false;

    options.Background = form.ChosenColor();
    options.PlainText = form.PlainTextCheckBox->isChecked();
    options.UpdateMode = UpdateModeFromNumber(form.UpdateModeRadioGroup->ItemIndex());
    options.InsertMode = InsertModeFromNumber(form.InsertModeRadioGroup->ItemIndex());
    // Only whole versions come back: 2.5 selects index 1, and OK then gives 1 + 1 = 2.0 even if
    // the user changed nothing. With no item selected the index is -1, which gives 0.
    options.Version = float(form.VersionRadioGroup->ItemIndex() + 1);
    return true;
}

} // namespace qor
