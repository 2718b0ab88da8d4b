// The main window as the program creates it: forms, menu tree, edit actions,
// welcome text and the error display.
#include "MainWindowFixture.h"
#include "ShownText.h"
#include "core/Errors.h"
#include "widgets/ErrorDisplay.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace qor::test {
namespace {

// Adds nothing to MainWindowTest but its own test group name. Each test gets newly created forms,
// so text or menu state changed by one does not reach the next; the clipboard belongs to the whole
// process, so tests that depend on it clear it first.
class MainWindowStructureTest : public MainWindowTest {};

// The list of titles is also the expected creation order. "[*]" is Qt's placeholder for the
// modified mark, and windowTitle() returns it unreplaced, so it belongs in the expected string.
TEST_F(MainWindowStructureTest, TenFormsInCreationOrderAndOnlyTheMainWindowShows) {
    const std::vector<QWidget*>& order = forms_->InCreationOrder();
    const QStringList expected = {"QOR Editor V1.0[*]",
                                  "About QOR Editor V1.0",
                                  "Data-Tag Editor",
                                  "Font-Tag Editor",
                                  "UserFonts-Tag Editor",
                                  "Controls-Tag Editor",
                                  "Configure Editor",
                                  "Registered Sections",
                                  "Insert \u00A7IMAGE Statement",
                                  "Insert \u00A7SELECT Statement"};
    // An assert rather than an expect, because the loops below index ten entries and would read
    // past the end of a shorter list.
    ASSERT_EQ(order.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order[i]->windowTitle(), expected[i]) << i;
    // The title alone would not prove that the first form is the one the global MainForm points
    // to.
    EXPECT_EQ(order[0], static_cast<QWidget*>(MainForm));
    FirstRun = false; // showing must not start the start-up step here
    main_->show();
    // Starts at 1 to pass over the main window, the one form that has just been shown.
    for (int i = 1; i < 10; ++i)
        EXPECT_FALSE(order[i]->isVisible()) << i;
}

// The table is compared by position, so moving an item fails the test just as renaming one does.
// "-" stands for a separator, a single "&" marks the access key, and "&&" is how Qt writes a
// literal ampersand.
TEST_F(MainWindowStructureTest, MenuTreeCaptionsAndShortcuts) {
    struct Item {
        const char* caption;
        const char* shortcut;
    };
    const std::vector<std::pair<const char*, std::vector<Item>>> tree = {
        {"&File",
         {{"&New", "Ctrl+N"},
          {"-", ""},
          {"&Open", "Ctrl+O"},
          {"&Save", "Ctrl+S"},
          {"Save &to...", "Ctrl+Alt+S"},
          {"-", ""},
          {"&Quit", "Ctrl+Alt+X"}}},
        {"&Edit",
         {{"&Undo", "Alt+Backspace"},
          {"-", ""},
          {"&Copy", "Ctrl+C"},
          {"C&ut", "Ctrl+X"},
          {"&Paste", "Ctrl+V"},
          {"&Delete", "Del"},
          {"-", ""},
          {"&Re-Precache", "Ctrl+Alt+P"},
          {"Update &View", "F1"}}},
        {"&Config",
         {{"&Data-Tag", "F2"},
          {"&Font-Tag", "F3"},
          {"&Title-Tag", "F4"},
          {"&UserFont-Tag", "F5"},
          {"&Controls-Tag", "F6"},
          {"-", ""},
          {"Configure &Editor", "Ctrl+Alt+E"}}},
        {"&QOR",
         {{"Update && &View Sections", "Shift+F1"},
          {"-", ""},
          {"Insert \u00A7&SELECT", "F7"},
          {"Insert \u00A7&IMAGE", "F8"},
          {"Insert $$-&Marker", "F9"}}},
        {"&Info",
         {{"&Programinfo", "F10"}, {"&Legalnotice", "F11"}, {"-", ""}, {"About &QOR", "F12"}}},
    };
    // The original menus, in their order; the editor's own menus (Search, View)
    // stand between them, and their own items follow the original ones after a
    // separator.
    QList<QAction*> menus = main_->menuBar()->actions();
    // Matches the two menus by their action pointers, so their captions play no part. Only this
    // local copy of the list shrinks, not the menu bar.
    menus.removeIf([this](QAction* menu) {
        return menu == main_->Search1->menuAction() || menu == main_->View1->menuAction();
    });
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(tree.size()));
    for (std::size_t m = 0; m < tree.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), tree[m].first);
        const QList<QAction*> items = menus[m]->menu()->actions();
        const qsizetype original = static_cast<qsizetype>(tree[m].second.size());
        ASSERT_GE(items.size(), original) << tree[m].first;
        // Extra items are allowed after the listed ones, provided a separator comes first. File
        // lists 7 entries, so if the menu holds more, items[7] must be the separator and what
        // follows it is not compared.
        if (items.size() > original) {
            EXPECT_TRUE(items[original]->isSeparator()) << tree[m].first;
        }
        for (qsizetype i = 0; i < original; ++i) {
            const Item& want = tree[m].second[i];
            SCOPED_TRACE(want.caption);
            if (QString(want.caption) == "-") {
                EXPECT_TRUE(items[i]->isSeparator());
                continue;
            }
            // Captions are read as UTF-8 because some hold the section sign. Shortcuts are
            // compared as key sequences, so their spelling in the table need not match how Qt
            // would print them.
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(want.caption));
            EXPECT_EQ(items[i]->shortcut(), QKeySequence(QString::fromLatin1(want.shortcut)));
        }
    }
}

TEST_F(MainWindowStructureTest, OnlyUpdateViewAndTheEditActionsStartDisabled) {
    QApplication::clipboard()->clear();
    const QList<QAction*> editActions = {main_->Undo1,     main_->Copy1,   main_->Cut1,
                                         main_->Paste1,    main_->Delete1, main_->Redo1,
                                         main_->SelectAll1};
    for (QAction* menu : main_->menuBar()->actions())
        for (QAction* item : menu->menu()->actions()) {
            // Separators carry no command, and the state of the edit actions depends on focus,
            // selection and clipboard, which the next test drives step by step.
            if (item->isSeparator() || editActions.contains(item))
                continue;
            // One comparison covers both cases: UpdateView1 must be disabled and each other item
            // left here must be enabled. The Search and View menus are included, unlike in the
            // menu tree test.
            EXPECT_EQ(item->isEnabled(), item != main_->UpdateView1) << item->text().toStdString();
        }
}

TEST_F(MainWindowStructureTest, EditActionsFollowTheFocusedControlAndTheClipboard) {
    FirstRun = false;
    main_->show();
    // Qt gives a control the keyboard focus only within the active window, so this has to come
    // before setFocus().
    QApplication::setActiveWindow(main_);
    ShowText("hello world\r\n");
    edit_->setFocus();
    QApplication::clipboard()->clear();
    // Lets queued events run before the actions are examined; the same is done after each later
    // change of selection, clipboard or text.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main_->Copy1->isEnabled());
    EXPECT_FALSE(main_->Paste1->isEnabled());
    EXPECT_FALSE(main_->Undo1->isEnabled());

    // Offset 0 and length 5 select "hello" without the space, which is why " world" keeps its
    // leading blank after the delete.
    edit_->SetSelStart(0);
    edit_->SetSelLength(5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main_->Copy1->isEnabled());
    EXPECT_TRUE(main_->Cut1->isEnabled());
    EXPECT_TRUE(main_->Delete1->isEnabled());

    main_->Copy1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    // The clipboard was cleared above, so it is the copied "hello" that makes pasting possible.
    EXPECT_TRUE(main_->Paste1->isEnabled());

    main_->Delete1->trigger();
    EXPECT_EQ(edit_->Text(), " world\r\n");
    EXPECT_TRUE(MainForm->Session.FileModified);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main_->Undo1->isEnabled());
    main_->Undo1->trigger();
    EXPECT_EQ(edit_->Text(), "hello world\r\n");
}

// A full stop is added only when the last character sorts after '.' (0x2E). 'e' (0x65) gets one;
// '!' (0x21) and ')' (0x29) sort before it and '.' equals it, so those messages stay unchanged. An
// empty message stays empty.
TEST(DefaultErrorDisplay, AppendsAFullStopAfterCharactersThatSortAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid Token!", "Invalid Token!"},
        {"Cannot open file", "Cannot open file."},
        {"done.", "done."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"list (5)", "list (5)"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(DefaultErrorText(message), shown) << message;

    // A huge quoted value is cut in the middle; the end still says what failed.
    const QString value(1 << 20, '7');
    const QString shown = DefaultErrorText("'" + value + "' is not a valid integer value");
    // The first 200 characters survive (the quote and 199 digits) and the last 100 (69 digits plus
    // the 31 of "' is not a valid integer value."), joined by " ... ".
    EXPECT_EQ(shown, "'" + value.left(199) + " ... " + value.right(69) +
                         "' is not a valid integer value.");
    const QString fits = "'" + QString(398, '7') + "' is not a valid integer value";
    // The quote and 398 digits make 399 characters, which are shown uncut. '7' sorts after '.', so
    // the full stop is added as the 400th.
    EXPECT_EQ(DefaultErrorText(fits.left(399)), fits.left(399) + '.');
}

TEST(DefaultErrorDisplay, StoryTextIsWindows1252AndPathsAreTheFileSystems) {
    ModalDriver driver;
    MessageBoxSeen seen;
    // The answer is queued before the command runs, because the modal box has to be closed before
    // RunCommand can return. Pending() being 0 afterwards shows that the box really came up.
    driver.Then(Press(QMessageBox::Ok, &seen));
    RunCommand([] { throw EConvertError("'\xA7SELECT' is not a valid integer value"); });
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.text, QString::fromUtf8("'\u00A7SELECT' is not a valid integer value."));

    // The exception type decides how the bytes are read. The single byte E9 is an e with acute in
    // Windows-1252, while the path holds the same letter as the UTF-8 pair C3 A9, which
    // Windows-1252 would turn into two characters.
    EXPECT_EQ(ErrorMessage(EQORFileError("Caf\xE9")), QString::fromUtf8("Caf\u00E9"));
    EXPECT_EQ(ErrorMessage(EFileError("Cannot open '/tmp/Caf\xC3\xA9.qor'")),
              QString::fromUtf8("Cannot open '/tmp/Caf\u00E9.qor'"));
}

// The program's own messages name tags ("<BODY>") and quote story text: the box
// shows them as they are, not as markup.
TEST(DefaultErrorDisplay, TagsInTheMessageShowAsWritten) {
    ModalDriver driver;
    QString shown;
    driver.Then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed assert leaves only this lambda, not the test.
        ASSERT_NE(box, nullptr);
        // The format goes along with the text, since the same string reads differently as plain
        // text and as markup.
        shown = ShownText(box->text(), box->textFormat());
        box->accept();
    });
    RunCommand([] { throw EQORFileError("The text has no \"<BODY>\" line: <b>bold</b>"); });
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(shown, "The text has no \"<BODY>\" line: <b>bold</b>.");
}

TEST_F(MainWindowStructureTest, TheWelcomeTextAndTheWindow) {
    EXPECT_EQ(main_->windowTitle(), "QOR Editor V1.0[*]");
    // SetUp loads nothing, so this is the text the forms put there themselves. Line() counts from
    // 0, which makes Line(1) the second line.
    EXPECT_EQ(edit_->LineCount(), 12);
    EXPECT_EQ(edit_->Line(1), "                   QOR-Editor! V1.0");
    EXPECT_EQ(edit_->Line(7), "Click on File > Open to load a existing QOR-File");
    // Filling in the welcome text must not count as an edit.
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_EQ(edit_->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(edit_->PlainText()); // the story document switched it on
}

} // namespace
} // namespace qor::test
