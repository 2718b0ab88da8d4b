// The Font-Tag dialog: eight labels drawn in the fonts they hold; a left click
// chooses a label's font, a right click its colour, any other button nothing.
#include "FontDialogSteps.h"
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
    ModalDriver driver_;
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
    driver_.Then(Dismiss());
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
    ModalDriver driver;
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
    driver.Then(Dismiss());
    dialog.Font = fonts[1];
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font, fonts[1]);
}

} // namespace
} // namespace qor::test
