// Statement insertion at the caret or before the last line, and the Info menu.
#include "MainWindowFixture.h"
#include "shell/SplashForm.h"

#include <QAction>
#include <QPushButton>

namespace qor::test {
namespace {

class TextInsertionTest : public MainWindowTest {};

TEST_F(TextInsertionTest, AtTheCaretTheStatementLandsOneCharacterLeft) {
    struct Case {
        std::size_t caret;
        const char* expected;
    };
    const Case cases[] = {
        {0, "XYabc\r\ndef\r\n"},     {1, "XYabc\r\ndef\r\n"}, {2, "aXYbc\r\ndef\r\n"},
        {5, "abc\r\nXY\r\ndef\r\n"}, {8, "abc\r\ndeXYf\r\n"},
    };
    InsertMode = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        ShowText("abc\r\ndef\r\n");
        edit_->SetSelStart(c.caret);
        main_->InsertText("XY");
        EXPECT_EQ(edit_->Text(), c.expected);
        EXPECT_FALSE(FileModified); // a whole-text replacement is no change event
    }
}

TEST_F(TextInsertionTest, AtTheCaretTheTextLosesItsColours) {
    InsertMode = 0;
    ShowText("<BODY>\r\ntext\r\n");
    main_->UpdateView1Click();
    ASSERT_TRUE(IsColoured(0));
    edit_->SetSelStart(8);
    main_->InsertText("");
    EXPECT_EQ(edit_->Text(), "<BODY>\r\ntext\r\n");
    EXPECT_FALSE(IsColoured(0));
}

TEST_F(TextInsertionTest, AtTheTextEndTheStatementGoesAboveTheLastLine) {
    InsertMode = 1;
    for (const char* story : {"<BODY>\r\nbody\r\n<END>\r\n", "<BODY>\r\nbody\r\n<END>"}) {
        SCOPED_TRACE(story);
        ShowText(story);
        UpdateMode = 1;
        main_->InsertText("\xA7SELECT Go?\r\n\xA7&");
        EXPECT_EQ(edit_->Text(), "<BODY>\r\nbody\r\n\xA7SELECT Go?\r\n\xA7&\r\n<END>\r\n");
        EXPECT_TRUE(FileModified);
        EXPECT_TRUE(IsColoured(0)); // mode 1 coloured on the change
        UpdateMode = 0;
    }
    ShowText("");
    main_->InsertText("x");
    EXPECT_EQ(edit_->Text(), "");
}

TEST_F(TextInsertionTest, AnUnknownInsertModeInsertsNothing) {
    InsertMode = 5;
    ShowText("abc\r\n");
    edit_->SetSelStart(2);
    main_->InsertText("XY");
    EXPECT_EQ(edit_->Text(), "abc\r\n");
}

TEST_F(TextInsertionTest, InfoBoxesAndAbout) {
    ModalDriver driver;
    MessageBoxSeen info, legal;
    driver.Then(Press(QMessageBox::Ok, &info));
    driver.Then(Press(QMessageBox::Ok, &legal));
    driver.Then([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "About QOR Editor V1.0");
        static_cast<TSplashForm*>(w)->Button1->click();
    });
    main_->Programinfo1->trigger();
    main_->Legalnotice1->trigger();
    main_->AboutQOR1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);

    EXPECT_EQ(info.caption, "Programinfo");
    EXPECT_EQ(info.icon, QMessageBox::Information);
    const QStringList lines = info.text.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "QOR Editor V1.0");
    EXPECT_TRUE(lines[1].startsWith("by "));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "This program uses the QOR Technology (V4.0) and allowes "
                        "\"what-you-see-is-what-you-get\"-Editing");
    EXPECT_EQ(lines[4], "and the results can be loaded in a public QOR-Viewer!");

    EXPECT_EQ(legal.caption, "Programinfo");
    EXPECT_TRUE(legal.text.contains("QOR Editor"));
    EXPECT_TRUE(legal.text.contains("Licence.txt"));
}

} // namespace
} // namespace qor::test
