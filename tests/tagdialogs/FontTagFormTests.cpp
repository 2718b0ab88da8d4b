// The Font-Tag dialog: eight labels drawn in the fonts they hold; a left click
// chooses a label's font, a right click its colour, any other button nothing.
#include "FontDialogAnswers.h"
#include "tagdialogs/FontTagForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qor::test {
namespace {

std::vector<TFontLabel*> FontLabels(const TFontTagForm& form) {
    return {form.PlainLabel, form.SpeechLabel,      form.CommentLabel, form.RemarkLabel,
            form.TitleLabel, form.ControlHeadLabel, form.ControlLabel, form.KeywordLabel};
}

class FontTagFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Distinct fonts, so that a change reaching the wrong label shows.
        int size = 8;
        for (TFontLabel* label : FontLabels(form_))
            label->SetFont(MakeFont("Arial", size++, fsItalic, clSilver));
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }
    std::vector<TFont> Fonts() const {
        std::vector<TFont> fonts;
        for (TFontLabel* label : FontLabels(form_))
            fonts.push_back(label->Font());
        return fonts;
    }

    TFontTagForm form_;
    DialogAnswers driver_;
};

TEST_F(FontTagFormTest, LooksAsDesigned) {
    EXPECT_EQ(form_.windowTitle(), "Font-Tag Editor");
    EXPECT_EQ(form_.minimumSize(), form_.maximumSize());
    EXPECT_EQ(form_.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form_.Label1->text(), "Click on any Label below to change the corresponing Font");
    EXPECT_EQ(form_.Label2->text(), "Ricght-Click on any Label for a finer font-color change");
    EXPECT_EQ(form_.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    const QStringList captions = {"Plain Font",
                                  "\"Speech Font\"",
                                  "(Comment Font)",
                                  "//Remark Font",
                                  "TITLE Font",
                                  QString::fromUtf8("§SELECT ControlHead Font"),
                                  QString::fromUtf8("§POS Control Font"),
                                  QString::fromUtf8("§KEYWORD Keyword Font")};
    const std::vector<TFontLabel*> labels = FontLabels(form_);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->text(), captions[int(i)]);
    EXPECT_EQ(form_.Button1->text(), "OK");
    EXPECT_EQ(form_.Button2->text(), "Cancel");
}

// Every label answers its own clicks, and only its own font changes.
TEST_F(FontTagFormTest, LeftClickChoosesTheLabelsFont) {
    const std::vector<TFontLabel*> labels = FontLabels(form_);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::vector<TFont> expected = Fonts();
        QFont openedWith;
        TColor openedColor = clBlack;
        QFont chosen("Liberation Serif", 20);
        chosen.setBold(true);
        driver_.Then(AnswerFont(chosen, clRed, &openedWith, &openedColor));
        QTest::mouseClick(labels[i], Qt::LeftButton);
        ASSERT_EQ(driver_.Pending(), 0u);

        // The dialog opened on the label's font.
        EXPECT_EQ(openedWith.pointSize(), expected[i].Size);
        EXPECT_TRUE(openedWith.italic());
        EXPECT_EQ(openedColor, clSilver);
        expected[i] = MakeFont("Liberation Serif", 20, fsBold, clRed);
        EXPECT_EQ(Fonts(), expected) << "label " << i;
        EXPECT_EQ(labels[i]->font().family(), "Liberation Serif");
        EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
}

TEST_F(FontTagFormTest, RightClickChoosesOnlyTheColour) {
    const std::vector<TFontLabel*> labels = FontLabels(form_);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::vector<TFont> expected = Fonts();
        TColor openedWith = clBlack;
        driver_.Then(AnswerColor(TColor(0x336699), &openedWith));
        QTest::mouseClick(labels[i], Qt::RightButton);
        ASSERT_EQ(driver_.Pending(), 0u);

        EXPECT_EQ(openedWith, clSilver);
        expected[i].Color = 0x336699;
        EXPECT_EQ(Fonts(), expected) << "label " << i;
        EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText), QColor(0x99, 0x66, 0x33));
    }
}

TEST_F(FontTagFormTest, CancelledChoicesAndTheMiddleButtonChangeNothing) {
    const std::vector<TFont> before = Fonts();
    driver_.Then(AnswerFont(std::nullopt));
    QTest::mouseClick(form_.TitleLabel, Qt::LeftButton);
    driver_.Then(AnswerColor(std::nullopt));
    QTest::mouseClick(form_.TitleLabel, Qt::RightButton);
    EXPECT_EQ(driver_.Pending(), 0u);

    // No dialog opens: the step stays unused.
    driver_.Then(Reject());
    QTest::mouseClick(form_.TitleLabel, Qt::MiddleButton);
    QTest::qWait(30);
    EXPECT_EQ(driver_.Pending(), 1u);
    EXPECT_EQ(Fonts(), before);
}

// The font dialog as a layer over Qt's: OK alone gives back the font it opened
// with, also for a font this system only has a substitute for, a colour outside
// its list, and a size its size list lacks. The dialog is reused, and the last
// use may have left the focus in its size list.
TEST(TFontDialog, OkAloneKeepsTheFont) {
    const TFont fonts[] = {
        MakeFont("MS Sans Serif", 8, 0, clBlack),
        MakeFont("Arial", 12, fsBold | fsItalic, clRed),
        MakeFont("Times New Roman", 14, fsUnderline | fsStrikeOut, 0x123456),
        MakeFont("Liberation Mono", 30, 0, clWhite),
    };
    TFontDialog dialog;
    // The colour list stands with the other effects.
    const auto* effects = qobject_cast<QGroupBox*>(dialog.ColorBox->parentWidget());
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->findChildren<QCheckBox*>().size(), 2);
    DialogAnswers driver;
    // Qt's dialog lists families, styles and sizes, in that order.
    const auto lists =
        dialog.findChildren<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(lists.size(), 3);
    for (const TFont& font : fonts) {
        lists[2]->setFocus();
        dialog.Font = font;
        driver.Then(Accept());
        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.Font, font) << font.Name;
    }
    driver.Then(Reject());
    dialog.Font = fonts[1];
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font, fonts[1]);
}

} // namespace
} // namespace qor::test

// The "&Font-Tag" command over the main window's story.
#include "HeaderCommandFixture.h"
#include "core/FontDescriptor.h"

namespace qor::test {
namespace {

// Left-clicks `label` and answers the font dialog, right-clicks `colourLabel`
// and answers the colour dialog, records the eight label fonts the dialog opened
// with, then presses OK or Cancel.
DialogAnswers::Step ChangeFontsAndClose(const QFont& font, TColor colour, bool ok,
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
        DialogAnswers answers;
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
    UpdateMode = 3;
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
    EXPECT_TRUE(FileModified);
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
    EXPECT_TRUE(FileModified);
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
    EXPECT_FALSE(FileModified);

    answers_.Then(ChangeFontsAndClose(QFont("Liberation Mono", 30), clRed, false, &shown));
    main_->FontTag1Click();
    EXPECT_EQ(shown, before);
}

} // namespace
} // namespace qor::test
