#pragma once
// The Font-Tag dialog: the six category fonts of the story header and the
// editor's remark and keyword fonts, each shown as a label drawn in its font. A
// left click on a label chooses its font, a right click only its colour.
#include "tagdialogs/FontDialogs.h"
#include "tagdialogs/FontLabel.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qor {

class TFontTagForm : public QDialog {
    Q_OBJECT
public:
    explicit TFontTagForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // The fonts being edited live in these labels.
    TFontLabel* PlainLabel = nullptr;
    TFontLabel* CommentLabel = nullptr;
    TFontLabel* SpeechLabel = nullptr;
    TFontLabel* RemarkLabel = nullptr;
    TFontLabel* TitleLabel = nullptr;
    TFontLabel* ControlHeadLabel = nullptr;
    TFontLabel* ControlLabel = nullptr;
    TFontLabel* KeywordLabel = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    TFontDialog* FontDialog1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;

    void ChooseLabelFont(TFontLabel* label);
    void ChooseLabelColor(TFontLabel* label);

    void PlainLabelMouseUp(Qt::MouseButton button);
    void SpeechLabelMouseUp(Qt::MouseButton button);
    void CommentLabelMouseUp(Qt::MouseButton button);
    void RemarkLabelMouseUp(Qt::MouseButton button);
    void TitleLabelMouseUp(Qt::MouseButton button);
    void ControlHeadLabelMouseUp(Qt::MouseButton button);
    void ControlLabelMouseUp(Qt::MouseButton button);
    void KeywordLabelMouseUp(Qt::MouseButton button);

private:
    // What every font label does on a released button: left, the font; right,
    // the colour; any other, nothing.
    void LabelMouseUp(TFontLabel* label, Qt::MouseButton button);
};

// The fonts the Font-Tag dialog edits: the story header's categories and the
// editor's remark and keyword fonts.
struct TCategoryFonts {
    TFont Plain;
    TFont Speech;
    TFont Comment;
    TFont Title;
    TFont Control;
    TFont ControlHead;
    TFont Remark;
    TFont Keyword;
};

// Shows each font in its label.
void ShowCategoryFonts(TFontTagForm& form, const TCategoryFonts& fonts);

// Shows each font in its label; on OK true and the labels' fonts, on Cancel false
// and the fonts as they were.
bool EditFontTag(TFontTagForm& form, TCategoryFonts& fonts);

} // namespace qor
