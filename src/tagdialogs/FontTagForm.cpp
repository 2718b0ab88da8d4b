/*
 * Builds a dialog whose labels are themselves the store of the fonts being edited.
 * ShowCategoryFonts copies a set of fonts into the labels; a mouse button reported by a label then
 * goes through that label's slot to LabelMouseUp, which runs the font or the colour dialog on it.
 * An accepted choice goes straight back into the label, while the caller's set stays untouched
 * until EditFontTag copies the labels out after OK. The two child dialogs serve all the labels, so
 * each must be loaded from the label before it runs.
 */
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/DialogKeyboard.h"
#include "tagdialogs/TagDialogLook.h"
#include "widgets/DialogPolicy.h"
#include "widgets/TitleWidth.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace qor {

namespace {

// What the font labels show before the first opening replaces it.
TFont DefaultLabelFont(int size) {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Size = size;
    // White on the dialog's black background has a contrast ratio of 21, so these labels need no
    // backdrop.
    font.Color = clWhite;
    return font;
}

// The label has its parent before SetFont runs, since SetFont compares the font's colour with the
// parent's background.
TFontLabel* CreateFontLabel(QWidget* parent, const char* name, const QString& caption,
                            int size = 10) {
    auto* label = new TFontLabel(caption, parent);
    label->setObjectName(name);
    label->SetFont(DefaultLabelFont(size));
    return label;
}

} // namespace

TFontTagForm::TFontTagForm(QWidget* parent) : QDialog(parent) {
    setObjectName("FontTagForm");
    // The palette must be in place before the labels are made: they choose their backdrop when a
    // font is set, from the dialog's background at that moment.
    ApplyTagDialogLook(this, QStringLiteral("Font-Tag Editor"));
    UseFormFont(this);

    Label1 = new QLabel("Click on any Label below to change the corresponing Font", this);
    Label2 = new QLabel("Ricght-Click on any Label for a finer font-color change", this);
    PlainLabel = CreateFontLabel(this, "PlainLabel", "Plain Font");
    CommentLabel = CreateFontLabel(this, "CommentLabel", "(Comment Font)");
    SpeechLabel = CreateFontLabel(this, "SpeechLabel", "\"Speech Font\"");
    RemarkLabel = CreateFontLabel(this, "RemarkLabel", "//Remark Font");
    TitleLabel = CreateFontLabel(this, "TitleLabel", "TITLE Font", 14);
    ControlHeadLabel =
        CreateFontLabel(this, "ControlHeadLabel", QString::fromUtf8("§SELECT ControlHead Font"));
    ControlLabel = CreateFontLabel(this, "ControlLabel", QString::fromUtf8("§POS Control Font"));
    KeywordLabel =
        CreateFontLabel(this, "KeywordLabel", QString::fromUtf8("§KEYWORD Keyword Font"));
    Button1 = CreateTagDialogButton(this, "OK");
    Button2 = CreateTagDialogButton(this, "Cancel");
    // Both dialogs are deleted with the form. As windows of their own they also keep their buttons
    // out of the search in SetUpDialogKeys.
    FontDialog1 = new TFontDialog(this);
    ColorDialog1 = new TColorDialog(this);

    auto* pairs = new QGridLayout;
    // Measured in the dialog's font, so the gap between the columns grows with the text.
    pairs->setHorizontalSpacing(CharacterWidths(this, 4));
    pairs->addWidget(PlainLabel, 0, 0, Qt::AlignLeft);
    pairs->addWidget(CommentLabel, 0, 1, Qt::AlignLeft);
    pairs->addWidget(SpeechLabel, 1, 0, Qt::AlignLeft);
    pairs->addWidget(RemarkLabel, 1, 1, Qt::AlignLeft);
    auto* buttonRow = CreateButtonRow({Button1, Button2}, TButtonRowAlignment::Right);
    auto* form = new QVBoxLayout(this);
    // The layout holds the window at its size hint, so the dialog grows or shrinks by itself when
    // a label takes a larger or smaller font.
    form->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    KeepTitleWidth(*this);
    form->addWidget(Label1);
    form->addWidget(Label2);
    form->addSpacing(LineHeights(this, 1) / 2);
    form->addLayout(pairs);
    // Each font label keeps its caption's size, so a backdrop and the focus frame
    // hug the caption.
    for (TFontLabel* label : {TitleLabel, ControlHeadLabel, ControlLabel, KeywordLabel})
        form->addWidget(label, 0, Qt::AlignLeft);
    form->addSpacing(LineHeights(this, 1) / 2);
    form->addLayout(buttonRow);

    // Each label has a slot of its own, so the slot tells which label to edit and no sender lookup
    // is needed.
    connect(PlainLabel, &TFontLabel::MouseUp, this, &TFontTagForm::PlainLabelMouseUp);
    connect(SpeechLabel, &TFontLabel::MouseUp, this, &TFontTagForm::SpeechLabelMouseUp);
    connect(CommentLabel, &TFontLabel::MouseUp, this, &TFontTagForm::CommentLabelMouseUp);
    connect(RemarkLabel, &TFontLabel::MouseUp, this, &TFontTagForm::RemarkLabelMouseUp);
    connect(TitleLabel, &TFontLabel::MouseUp, this, &TFontTagForm::TitleLabelMouseUp);
    connect(ControlHeadLabel, &TFontLabel::MouseUp, this, &TFontTagForm::ControlHeadLabelMouseUp);
    connect(ControlLabel, &TFontLabel::MouseUp, this, &TFontTagForm::ControlLabelMouseUp);
    connect(KeywordLabel, &TFontLabel::MouseUp, this, &TFontTagForm::KeywordLabelMouseUp);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after both buttons exist, because the dialog is searched for push buttons just once.
    SetUpDialogKeys(*this, *PlainLabel);
}

void TFontTagForm::ChooseLabelFont(TFontLabel* label) {
    // The dialog starts from the whole font and changes it only on OK, so what it does not offer,
    // such as the character set, returns to the label unchanged.
    FontDialog1->Font = label->Font();
    if (FontDialog1->Execute())
        label->SetFont(FontDialog1->Font);
}

void TFontTagForm::ChooseLabelColor(TFontLabel* label) {
    ColorDialog1->Color = label->Font().Color;
    if (!ColorDialog1->Execute())
        return;
    // The colour dialog yields just a colour, so it goes into a copy of the label's font. Passing
    // the copy through SetFont also renews the backdrop: black chosen on the black dialog has a
    // ratio of 1, below 3, and gets a white one.
    TFont font = label->Font();
    font.Color = ColorDialog1->Color;
    label->SetFont(font);
}

void TFontTagForm::LabelMouseUp(TFontLabel* label, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        ChooseLabelFont(label);
    else if (button == Qt::RightButton)
        ChooseLabelColor(label);
}

void TFontTagForm::PlainLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(PlainLabel, button);
}
void TFontTagForm::SpeechLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(SpeechLabel, button);
}
void TFontTagForm::CommentLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(CommentLabel, button);
}
void TFontTagForm::RemarkLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(RemarkLabel, button);
}
void TFontTagForm::TitleLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(TitleLabel, button);
}
void TFontTagForm::ControlHeadLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(ControlHeadLabel, button);
}
void TFontTagForm::ControlLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(ControlLabel, button);
}
void TFontTagForm::KeywordLabelMouseUp(Qt::MouseButton button) {
    LabelMouseUp(KeywordLabel, button);
}

namespace {

// Each category font with the label that shows it.
std::array<std::pair<TFontLabel*, TFont TCategoryFonts::*>, 8> CategoryLabels(TFontTagForm& form) {
    // Showing and reading back both walk this table, so a font added to TCategoryFonts needs a row
    // here, or it is neither shown nor returned. The array size must match the rows: a missing row
    // would leave a null label for the loops to dereference.
    return {{{form.PlainLabel, &TCategoryFonts::Plain},
             {form.SpeechLabel, &TCategoryFonts::Speech},
             {form.CommentLabel, &TCategoryFonts::Comment},
             {form.TitleLabel, &TCategoryFonts::Title},
             {form.ControlLabel, &TCategoryFonts::Control},
             {form.ControlHeadLabel, &TCategoryFonts::ControlHead},
             {form.RemarkLabel, &TCategoryFonts::Remark},
             {form.KeywordLabel, &TCategoryFonts::Keyword}}};
}

} // namespace

void ShowCategoryFonts(TFontTagForm& form, const TCategoryFonts& fonts) {
    // The second part of a pair is a pointer to member: for the first row, fonts.*font is
    // fonts.Plain.
    for (const auto& [label, font] : CategoryLabels(form))
        label->SetFont(fonts.*font);
}

// One form can serve several calls, because the labels are reloaded at the start and edits left by
// a cancelled run are overwritten.
bool EditFontTag(TFontTagForm& form, TCategoryFonts& fonts) {
    ShowCategoryFonts(form, fonts);
    if (form.exec() != QDialog::Accepted)
        return false;
    for (const auto& [label, font] : CategoryLabels(form))
        fonts.*font = label->Font();
    return true;
}

} // namespace qor
