// The everyday tools beside the original menus: Redo, Select All, Go to Line, the
// window title with the file name and modified mark, and the status bar fields.
#include "MainWindowFixture.h"
#include "ShownText.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

#include <set>

namespace qor::test {
namespace {

// The tests work the window through its menu actions and key events and read the results from the
// title, the caret and the labels of the status bar. A test that uses Field() calls FocusStory()
// first, because a label counts as visible only once the window is on screen.
class EverydayToolsTest : public MainWindowTest {
protected:
    // The window on screen with the story control focused, as the user types.
    void FocusStory(const std::string& text) {
        FirstRun = false;
        main_->show();
        QApplication::setActiveWindow(main_);
        ShowText(text);
        edit_->setFocus();
        QCoreApplication::processEvents();
    }
    // Both numbers count from zero, while the window shows them from one: PutCaret(1, 2) gives "Ln
    // 2, Col 3". The column is added to the start of the line unchecked, so it must not exceed the
    // line's length.
    void PutCaret(int line, int column) {
        QTextCursor caret(edit_->document()->findBlockByNumber(line));
        caret.setPosition(caret.position() + column);
        edit_->setTextCursor(caret);
    }
    // A missing and an invisible label both give "<hidden>", which keeps them apart from a visible
    // label with empty text; expecting "" therefore also proves that the label shows.
    QString Field(const char* name) const {
        const auto* field = main_->statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
        return field && field->isVisible() ? field->text() : QStringLiteral("<hidden>");
    }
};

TEST_F(EverydayToolsTest, NewItemsCloseTheEditMenuAndOpenTheSearchMenu) {
    const QList<QAction*> edit = main_->Edit1->actions();
    ASSERT_GE(edit.size(), 3);
    EXPECT_TRUE(edit[edit.size() - 3]->isSeparator());
    EXPECT_EQ(edit[edit.size() - 2], main_->Redo1);
    EXPECT_EQ(edit.last(), main_->SelectAll1);
    EXPECT_EQ(main_->Redo1->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_EQ(main_->SelectAll1->shortcut(), QKeySequence("Ctrl+A"));

    const QList<QAction*> menus = main_->menuBar()->actions();
    const qsizetype search = menus.indexOf(main_->Search1->menuAction());
    // Rules out both -1, for a menu that is not there, and 0, for which the index search - 1 below
    // would be out of range.
    ASSERT_GT(search, 0);
    EXPECT_EQ(menus[search - 1], main_->QOR1->menuAction());
    EXPECT_EQ(menus[search + 1], main_->View1->menuAction());
    EXPECT_EQ(menus[search + 2], main_->Info1->menuAction());
    EXPECT_EQ(main_->Search1->actions().mid(0, 3),
              (QList<QAction*>{main_->GoToLine1, main_->FollowLink1, main_->GoBack1}));
    EXPECT_EQ(main_->GoToLine1->shortcut(), QKeySequence("Ctrl+G"));

    // No key sequence is bound twice across the whole menu bar.
    std::set<QString> seen;
    for (QAction* menu : menus)
        for (QAction* item : menu->menu()->actions())
            for (const QKeySequence& key : item->shortcuts())
                EXPECT_TRUE(seen.insert(key.toString()).second) << key.toString().toStdString();
    // The function keys belong to the original commands.
    for (QMenu* own : {main_->Search1, main_->View1})
        for (QAction* item : own->actions())
            for (const QKeySequence& key : item->shortcuts())
                EXPECT_FALSE(key.toString().contains(QRegularExpression("^F\\d+$")))
                    << key.toString().toStdString();
}

TEST_F(EverydayToolsTest, RedoFollowsUndoAndSelectAllTakesTheWholeStory) {
    FocusStory("story\r\n");
    EXPECT_FALSE(main_->Redo1->isEnabled());
    EXPECT_TRUE(main_->SelectAll1->isEnabled());

    QTest::keyClicks(edit_, "ab");
    const std::string typed = edit_->Text();
    main_->Undo1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit_->Text(), "story\r\n");
    EXPECT_TRUE(main_->Redo1->isEnabled());
    main_->Redo1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit_->Text(), typed);
    EXPECT_FALSE(main_->Redo1->isEnabled());

    main_->SelectAll1->trigger();
    EXPECT_EQ(edit_->SelStart(), 0u);
    // A line end counts as two characters: "story", "ab" and CR LF make 9 on both sides.
    EXPECT_EQ(edit_->SelLength(), edit_->Text().size());
    EXPECT_TRUE(main_->Copy1->isEnabled());
}

TEST_F(EverydayToolsTest, TitleShowsTheFileNameAndModifiedMarkThroughOpenTypeSaveAndNew) {
    EditorRTF->NewDocument();
    const QString path = folder_.Path("story.qor");
    WriteBytes(path, edit_->Text());
    FocusStory(edit_->Text());

    ModalDriver driver;
    driver.Then(ChooseFile(path));
    main_->Open1->trigger();
    EXPECT_EQ(driver.Pending(), 0u);
    // windowTitle() returns the text with Qt's placeholder [*], which Qt shows as a mark only
    // while the window is modified; hence the mark itself is tested with isWindowModified().
    EXPECT_EQ(main_->windowTitle(), QString::fromUtf8("QOR Editor V1.0 \u2014 story.qor[*]"));
    EXPECT_EQ(main_->windowFilePath(), path);
    EXPECT_FALSE(main_->isWindowModified());
    EXPECT_EQ(Field("modifiedMark"), "");

    edit_->setFocus();
    QTest::keyClicks(edit_, "x");
    EXPECT_TRUE(main_->isWindowModified());
    EXPECT_EQ(Field("modifiedMark"), "modified");

    main_->Save1->trigger();
    EXPECT_FALSE(main_->isWindowModified());
    EXPECT_EQ(Field("modifiedMark"), "");

    main_->New1->trigger(); // saved: no question
    // The file dialog of Open is still the only window the driver has met, so neither Save nor New
    // asked anything.
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(main_->windowTitle(), "QOR Editor V1.0[*]");
    EXPECT_TRUE(main_->windowFilePath().isEmpty());
    EXPECT_FALSE(main_->isWindowModified()); // a new, untouched story
}

TEST_F(EverydayToolsTest, StatusBarFollowsTheCaret) {
    FocusStory("intro\r\n$$Forest\r\ntrees here\r\nx $$ y\r\n\r\n");
    struct Case {
        int line, column;
        const char* position;
        const char* section;
    };
    // Lines without "$$" take the section of the nearest such line above, and before the first
    // there is none. "$$Forest" at the line's start gives the bare name, while "x $$ y" gives "$$
    // y" with the marker. The last case goes back up, so a section that only ever moved forward
    // would fail.
    const Case cases[] = {
        {0, 0, "Ln 1, Col 1", ""},       {0, 5, "Ln 1, Col 6", ""},
        {1, 0, "Ln 2, Col 1", "Forest"}, {2, 6, "Ln 3, Col 7", "Forest"},
        {3, 2, "Ln 4, Col 3", "$$ y"},   {4, 0, "Ln 5, Col 1", "$$ y"},
        {2, 0, "Ln 3, Col 1", "Forest"},
    };
    for (const Case& c : cases) {
        PutCaret(c.line, c.column);
        EXPECT_EQ(Field("caretPosition"), c.position) << c.line << "," << c.column;
        // The section follows once the caret rests.
        WaitFor([&] { return Field("caretSection") == c.section; });
        EXPECT_EQ(Field("caretSection"), c.section) << c.line << "," << c.column;
    }
    EXPECT_EQ(Field("encoding"), "Windows-1252");

    // A temporary message shows beside the fields and leaves them as they are.
    main_->ShowRefusedCharacters(QStringLiteral("\u20AC"));
    EXPECT_FALSE(main_->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(Field("caretPosition"), "Ln 3, Col 1");

    // A section name that looks like markup shows as written.
    FocusStory("$$<b>Hall</b>\r\nhere\r\n");
    PutCaret(1, 0);
    QTRY_COMPARE(Field("caretSection"), "<b>Hall</b>");
    const auto* section = main_->statusBar()->findChild<QLabel*>("caretSection");
    // The stored text alone would match even if the label rendered <b> as bold, so the label's
    // format is taken into account too.
    EXPECT_EQ(ShownText(section->text(), section->textFormat()), "<b>Hall</b>");
}

TEST_F(EverydayToolsTest, GoToLineMovesTheCaretToTheStartOfTheLine) {
    struct Case {
        const char* answer;
        bool ok;
        int expectedLine; // the caret starts on line 2, column 3
    };
    // The story has six lines, since the last CR LF opens an empty one: 999 therefore ends at 6,
    // and 0 and -3 at 1. Blanks around a number are accepted, text without a number leaves the
    // caret alone, and so does 5 when cancelled.
    const Case cases[] = {
        {"4", true, 4},  {" 1 ", true, 1}, {"999", true, 6}, {"0", true, 1},
        {"-3", true, 1}, {"abc", true, 2}, {"", true, 2},    {"5", false, 2},
    };
    FocusStory("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PutCaret(1, 2);
        QString preset;
        ModalDriver driver;
        // Captures by reference work here because the step runs inside trigger() below, while the
        // locals still exist.
        driver.Then([&](QWidget* w) {
            auto* field = w->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            preset = field->text();
            field->setText(QString::fromLatin1(c.answer));
            for (QPushButton* button : w->findChildren<QPushButton*>())
                if (button->text() == (c.ok ? "OK" : "Abbrechen"))
                    return button->click();
            w->close();
        });
        main_->GoToLine1->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(preset, "2");
        const QTextCursor caret = edit_->textCursor();
        EXPECT_EQ(caret.blockNumber() + 1, c.expectedLine);
        EXPECT_EQ(caret.positionInBlock(), c.expectedLine == 2 ? 2 : 0);
        EXPECT_FALSE(caret.hasSelection());
    }
}

} // namespace
} // namespace qor::test
