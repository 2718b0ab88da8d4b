#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/TagDialogLook.h"

#include "core/NumberText.h"
#include "shell/FontConversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace qor {

namespace {

// The version item for a format version: 1.0 is the first; versions from 5 up
// choose the last, versions below 1 (and NaN) none.
int VersionItemIndex(float version) {
    if (!(version >= 1.0f))
        return -1;
    if (version >= 5.0f)
        return 3;
    return int(std::trunc(version)) - 1;
}

} // namespace

TConfigEditorForm::TConfigEditorForm(QWidget* parent) : QDialog(parent) {
    ApplyTagDialogLook(this, QStringLiteral("Configure Editor"));
    setFixedSize(313, 337);

    Label1 = new QLabel(QStringLiteral("Background Color:"), this);
    Label1->setGeometry(16, 16, 100, 17);
    bgColorLabel = new QLabel(QStringLiteral("clWhite"), this);
    bgColorLabel->setGeometry(120, 16, 80, 17);
    bgColorLabel->setAutoFillBackground(true);
    bgColorLabel->setCursor(Qt::PointingHandCursor);
    bgColorLabel->installEventFilter(this);
    QPalette labelPal = bgColorLabel->palette();
    labelPal.setColor(QPalette::Window, Qt::white);
    bgColorLabel->setPalette(labelPal);

    PlainTextCheckBox =
        new QCheckBox(QStringLiteral("Show plain text (=ignore all formats)"), this);
    PlainTextCheckBox->setGeometry(16, 42, 281, 17);
    connect(PlainTextCheckBox, &QCheckBox::toggled, this,
            &TConfigEditorForm::PlainTextCheckBoxClick);

    UpdateModeRadioGroup =
        new TRadioGroup(QStringLiteral("Update Mode"),
                        {QStringLiteral("Update on Key-Up"), QStringLiteral("Update on Change"),
                         QStringLiteral("Update on Enter-Key"), QStringLiteral("Manual Update")},
                        1, this);
    UpdateModeRadioGroup->setGeometry(16, 66, 281, 105);
    UpdateModeRadioGroup->SetItemIndex(0);

    InsertModeRadioGroup = new TRadioGroup(
        QStringLiteral("Insert Mode"),
        {QStringLiteral("Insert at Cursor"), QStringLiteral("Insert at Text-End")}, 1, this);
    InsertModeRadioGroup->setGeometry(16, 178, 281, 61);
    InsertModeRadioGroup->SetItemIndex(0);

    VersionRadioGroup = new TRadioGroup(QStringLiteral("Using QOR Version"),
                                        {QStringLiteral("1.0"), QStringLiteral("2.0"),
                                         QStringLiteral("3.0"), QStringLiteral("4.0")},
                                        2, this);
    VersionRadioGroup->setGeometry(16, 246, 281, 53);
    VersionRadioGroup->SetItemIndex(3);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(16, 306, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(222, 306, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
}

TColor TConfigEditorForm::ChosenColor() const {
    return FromQColor(bgColorLabel->palette().color(QPalette::Window));
}

void TConfigEditorForm::ShowColor(TColor color) {
    QPalette pal = bgColorLabel->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    bgColorLabel->setPalette(pal);
    bgColorLabel->setText(QString::fromStdString(ColorToHex(color, true)));
}

void TConfigEditorForm::bgColorLabelClick() {
    ColorDialog1->setCurrentColor(ToQColor(lastDialogColor_));
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    lastDialogColor_ = FromQColor(ColorDialog1->selectedColor());
    ShowColor(lastDialogColor_);
}

void TConfigEditorForm::PlainTextCheckBoxClick() {
    UpdateModeRadioGroup->setEnabled(!PlainTextCheckBox->isChecked());
}

bool TConfigEditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bgColorLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            bgColorLabel->rect().contains(mouse->position().toPoint())) {
            bgColorLabelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ConfigureEditor(TConfigEditorForm& form, TEditorOptions& options) {
    form.ShowColor(options.Background);
    form.PlainTextCheckBox->setChecked(options.PlainText);
    form.UpdateModeRadioGroup->SetItemIndex(ModeNumber(options.UpdateMode));
    form.InsertModeRadioGroup->SetItemIndex(ModeNumber(options.InsertMode));
    form.VersionRadioGroup->SetItemIndex(VersionItemIndex(options.Version));
    if (form.exec() != QDialog::Accepted)
        return false;

    options.Background = form.ChosenColor();
    options.PlainText = form.PlainTextCheckBox->isChecked();
    options.UpdateMode = UpdateModeFromNumber(form.UpdateModeRadioGroup->ItemIndex());
    options.InsertMode = InsertModeFromNumber(form.InsertModeRadioGroup->ItemIndex());
    options.Version = float(form.VersionRadioGroup->ItemIndex() + 1);
    return true;
}

} // namespace qor
