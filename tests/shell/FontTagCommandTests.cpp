// The "&Font-Tag" command over the main window's story.
#include "HeaderCommandFixture.h"
#include "tagdialogs/FontTagForm.h"

#include "core/FontDescriptor.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace qor::test {
namespace {

std::vector<TFontLabel*> FontLabels(const TFontTagForm& form) {
    return {form.PlainLabel, form.SpeechLabel,      form.CommentLabel, form.RemarkLabel,
            form.TitleLabel, form.ControlHeadLabel, form.ControlLabel, form.KeywordLabel};
}

// Left-clicks `label` and answers the font dialog, right-clicks `colourLabel`
// and answers the colour dialog, records the eight label fonts the dialog opened
// with, then presses OK or Cancel.
ModalDriver::Step ChangeFontsAndClose(const QFont& font, TColor colour, bool ok,
                                      std::vector<TFont>* shown) {
    return [=](QWidget* w) {
        auto* form = qobject_cast<TFontTagForm*>(w);
        if (!form) {
            w->close();
            return;
        }
        *shown = {};
        for (TFontLabel* label : FontLabels(*form))
            shown->push_back(label->Font());
        // A timer does not fire inside its own handler: the nested dialogs need
        // answers of their own.
        ModalDriver answers;
        answers.Then(AnswerFont(font, clLime));
        QTest::mouseClick(form->PlainLabel, Qt::LeftButton);
        answers.Then(AnswerColor(colour));
        QTest::mouseClick(form->RemarkLabel, Qt::RightButton);
        (ok ? form->Button1 : form->Button2)->click();
    };
}

std::vector<TFont> StoryFonts() {
    return {EditorRTF->PlainFont,       EditorRTF->SpeechFont, EditorRTF->CommentFont,
            EditorRTF->RemarkSpan.Font, EditorRTF->TitleFont,  EditorRTF->ControlHeadFont,
            EditorRTF->ControlFont,     EditorRTF->KeywordFont};
}

using FontTagCommand = HeaderCommandTest;

TEST_F(FontTagCommand, OkCopiesTheFontsBackAndRewritesTheHeader) {
    PlainTextMode = true; // colours all the same
    UpdateMode = TUpdateMode::Manual;
    // Eight different fonts, so a label mixed up with another shows.
    EditorRTF->TitleFont.Size = 20;
    EditorRTF->ControlFont.Style = fsUnderline;
    EditorRTF->ControlHeadFont.Color = clAqua;
    EditorRTF->WriteHeader();
    ShowUncoloured();
    std::vector<TFont> expected = StoryFonts();
    const std::vector<TFont> opened = expected;
    expected[0] = TFont{"Liberation Serif", 16, fsItalic, clLime, expected[0].Charset};
    expected[3].Color = 0x336699;
    // The remark font is no header field: only the plain font line changes.
    const std::string expectedText =
        RewrittenText([&](TQOREditorRTF& story) { story.PlainFont = expected[0]; });

    QFont serif("Liberation Serif", 16);
    serif.setItalic(true);
    std::vector<TFont> shown;
    answers_.Then(ChangeFontsAndClose(serif, 0x336699, true, &shown));
    main_->FontTag1Click();

    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(shown, opened);
    EXPECT_EQ(StoryFonts(), expected);
    EXPECT_EQ(edit_->BaseFont(), expected[0]);
    EXPECT_EQ(edit_->Text(), expectedText);
    EXPECT_EQ(edit_->Line(6), "Liberation Serif/16/I/00ff00");
    EXPECT_TRUE(IsColoured(BodyOffset()));
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(FontTagCommand, OkWithoutChangeStillRewritesAndColours) {
    // A header edited by hand: an older version line and another plain font.
    std::string typed = edit_->Text();
    typed.replace(typed.find("QOR 4,0"), 7, "QOR 3,0");
    const std::string plain = EncodeFont(EditorRTF->PlainFont);
    typed.replace(typed.find(plain), plain.size(), "Courier New/10//000000");
    ShowText(typed);
    const std::string expectedText = RewrittenText([](TQOREditorRTF&) {});
    answers_.Then(Accept());
    main_->FontTag1Click();
    EXPECT_EQ(edit_->Text(), expectedText);
    EXPECT_EQ(edit_->Line(0), "QOR 4,0");
    EXPECT_EQ(EditorRTF->PlainFont.Name, "Courier New");
    EXPECT_EQ(edit_->BaseFont(), EditorRTF->PlainFont);
    EXPECT_TRUE(IsColoured(BodyOffset()));
    EXPECT_TRUE(MainForm->Session.FileModified);
}

TEST_F(FontTagCommand, CancelChangesNothingAndTheNextOpeningShowsTheStory) {
    const std::vector<TFont> before = StoryFonts();
    const TFont baseFont = edit_->BaseFont();
    const std::string text = edit_->Text();
    std::vector<TFont> shown;
    answers_.Then(ChangeFontsAndClose(QFont("Liberation Mono", 30), clRed, false, &shown));
    main_->FontTag1Click();
    EXPECT_EQ(answers_.Pending(), 0u);
    EXPECT_EQ(StoryFonts(), before);
    EXPECT_EQ(edit_->BaseFont(), baseFont);
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_FALSE(IsColoured(BodyOffset()));
    EXPECT_FALSE(MainForm->Session.FileModified);

    answers_.Then(ChangeFontsAndClose(QFont("Liberation Mono", 30), clRed, false, &shown));
    main_->FontTag1Click();
    EXPECT_EQ(shown, before);
}

} // namespace
} // namespace qor::test
