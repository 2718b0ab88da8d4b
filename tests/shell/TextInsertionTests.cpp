// Statement insertion at the caret or before the last line, and the Info menu.
#include "MainWindowFixture.h"
#include "shell/SplashForm.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

// Each test sets InsertMode, shows a text, hands a statement to InsertText and compares the whole
// text afterwards, breaks included. Caret tests also place the caret first, since the line it
// stands on decides where the statement lands. The last test queues its answers to the modal
// windows before it triggers the Info actions.
class TextInsertionTest : public MainWindowTest {};

TEST_F(TextInsertionTest, AtTheCaretTheStatementGetsALineOfItsOwn) {
    // Before the caret's line when the caret starts it, after it otherwise; the
    // caret then stands right after the statement.
    struct Case {
        const char* text;
        std::size_t caret;
        const char* expected;
        std::size_t caretAfter;
    };
    // "abc\r\n" is five bytes and "XY\r\n" four, so from caret 1 the statement starts at 5 and the
    // caret ends at 9. Caret 5 starts the "def" line, so the statement goes before it and gives
    // the same 9. Caret 8 is the end of "def": ten bytes and four make 14, with or without a
    // closing break, as a missing one is supplied.
    const Case cases[] = {
        {"abc\r\ndef\r\n", 0, "XY\r\nabc\r\ndef\r\n", 4},
        {"abc\r\ndef\r\n", 1, "abc\r\nXY\r\ndef\r\n", 9},
        {"abc\r\ndef\r\n", 2, "abc\r\nXY\r\ndef\r\n", 9},
        {"abc\r\ndef\r\n", 5, "abc\r\nXY\r\ndef\r\n", 9},
        {"abc\r\ndef\r\n", 8, "abc\r\ndef\r\nXY\r\n", 14},
        {"abc\r\ndef", 8, "abc\r\ndef\r\nXY\r\n", 14},
        {"", 0, "XY\r\n", 4},
    };
    InsertMode = TInsertMode::AtCaret;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.caret));
        ShowText(c.text);
        edit_->SetSelStart(c.caret);
        main_->InsertText("XY");
        EXPECT_EQ(edit_->Text(), c.expected);
        EXPECT_EQ(edit_->SelStart(), c.caretAfter);
        EXPECT_TRUE(MainForm->Session.FileModified); // an edit like any other
    }
}

TEST_F(TextInsertionTest, AtTheCaretStatementsFollowOneAnother) {
    InsertMode = TInsertMode::AtCaret;
    // Each insertion leaves the caret at the start of the next line, so the following statement
    // lands below it. The SELECT text brings its own closing break and still gets another, hence
    // the blank line before "$$Cliff".
    ShowText("abc\r\ndef\r\n");
    edit_->SetSelStart(6); // inside "def"
    main_->InsertText("\xA7IMAGE a");
    main_->InsertText("\xA7SELECT Go?\r\n\xA7&\r\n");
    main_->InsertText("$$Cliff");
    EXPECT_EQ(edit_->Text(), "abc\r\ndef\r\n\xA7IMAGE a\r\n\xA7SELECT Go?\r\n\xA7&\r\n\r\n"
                             "$$Cliff\r\n");
}

TEST_F(TextInsertionTest, AtTheCaretOneUndoTakesTheStatementBackAndKeepsTheHistory) {
    InsertMode = TInsertMode::AtCaret;
    ShowText("<BODY>\r\n\"Hi\" there\r\n<END>\r\n");
    // Colours the story first, so that there are colours for the insertion to keep.
    main_->UpdateView1Click();
    edit_->SetSelStart(20); // start of "<END>"
    QTest::keyClicks(edit_, "x");
    const std::string typed = edit_->Text();
    ASSERT_EQ(typed, "<BODY>\r\n\"Hi\" there\r\nx<END>\r\n");
    edit_->SetSelStart(0);
    main_->InsertText("$$Start");
    EXPECT_EQ(edit_->Text(), "$$Start\r\n" + typed);
    // The rest of the text keeps its colours: the speech, now nine bytes later.
    EXPECT_TRUE(IsColoured(8 + 9));
    // Byte 22 is the "t" of "there", five bytes into the moved line and outside the quotes.
    EXPECT_FALSE(IsColoured(8 + 14));

    // The first undo removes the statement alone and the second the typed "x", so the insertion is
    // a single step on top of the older history.
    edit_->undo();
    EXPECT_EQ(edit_->Text(), typed);
    edit_->undo();
    EXPECT_EQ(edit_->Text(), "<BODY>\r\n\"Hi\" there\r\n<END>\r\n");
}

TEST_F(TextInsertionTest, AtTheTextEndTheStatementGoesAboveTheLastLine) {
    InsertMode = TInsertMode::AtTextEnd;
    for (const char* story : {"<BODY>\r\nbody\r\n<END>\r\n", "<BODY>\r\nbody\r\n<END>"}) {
        SCOPED_TRACE(story);
        ShowText(story);
        // Set once the story is shown and put back at the end of the round, so the next story is
        // shown in KeyUp mode.
        UpdateMode = TUpdateMode::Change;
        main_->InsertText("\xA7SELECT Go?\r\n\xA7&");
        EXPECT_EQ(edit_->Text(), "<BODY>\r\nbody\r\n\xA7SELECT Go?\r\n\xA7&\r\n<END>\r\n");
        EXPECT_TRUE(MainForm->Session.FileModified);
        EXPECT_TRUE(IsColoured(0)); // mode 1 coloured on the change
        UpdateMode = TUpdateMode::KeyUp;
    }
    // An empty text has no last line to go above, so nothing is inserted, whereas AtCaret puts the
    // statement into an empty text.
    ShowText("");
    main_->InsertText("x");
    EXPECT_EQ(edit_->Text(), "");
}

TEST_F(TextInsertionTest, AnUnknownInsertModeInsertsNothing) {
    InsertMode = InsertModeFromNumber(5);
    ShowText("abc\r\n");
    edit_->SetSelStart(2);
    main_->InsertText("XY");
    EXPECT_EQ(edit_->Text(), "abc\r\n");
}

TEST_F(TextInsertionTest, InfoBoxesAndAbout) {
    // Each trigger blocks until its window closes, so the answers are queued beforehand, in the
    // order the windows open.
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
    // No step left over means that all three windows really opened.
    EXPECT_EQ(driver.Pending(), 0u);

    EXPECT_EQ(info.caption, "Programinfo");
    EXPECT_EQ(info.icon, QMessageBox::Information);
    const QStringList lines = info.text.split('\n');
    // Stops the test here if the count is wrong, as the checks below index up to lines[4].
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
