// View > Preview and Search > Play from Here through the main window, and the
// Problems panel's "Play to here".
#include "MainWindowFixture.h"
#include "panels/PreviewText.h"
#include "panels/ProblemsDock.h"
#include "panels/StoryPreview.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <string>

namespace qor::test {
namespace {

// Start runs on into Hall; Hall's choice leads to Cellar or Garden; Cellar's choice
// holds one option twice (a problem with the way there); Attic is never reached.
const std::string Body = "$$Start\r\n"
                         "You arrive.\r\n"
                         "$$Hall\r\n"
                         "A quiet hall.\r\n"
                         "\xA7SELECT Where?\r\n"
                         "\xA7POS Down ?= Cellar #D\r\n"
                         "\xA7POS Out ?= Garden #O\r\n"
                         "\xA7&\r\n"
                         "$$Cellar\r\n"
                         "Dark stairs.\r\n"
                         "\xA7SELECT Next?\r\n"
                         "\xA7POS Up ?= Hall\r\n"
                         "\xA7POS Up ?= Hall\r\n"
                         "\xA7POS Further ?= Garden\r\n"
                         "\xA7&\r\n"
                         "$$Garden\r\n"
                         "Roses grow here.\r\n"
                         "\xA7SELECT Stay?\r\n"
                         "\xA7POS Leave ?= %%END #L\r\n"
                         "\xA7&\r\n"
                         "$$Attic\r\n"
                         "Dust.\r\n";

// Shows the window with the sample story loaded. Tests place the caret or press keys, then call
// WaitPlayed() before looking at the preview, whose result need not be there when the command
// returns.
class PreviewCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base class creates the forms and sets main_ and edit_, so it has to run first. If
        // the assert after it fails, Google Test skips the test body.
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        EditorRTF->NewDocument();
        // Keeps what the new story has before its "<END>" line, so the header is the program's
        // own; Body and a fresh "<END>" are then put after it.
        const std::string header = edit_->Text().substr(0, edit_->Text().find("<END>"));
        ShowText(header + Body + "<END>\r\n");
        preview_ = main_->PreviewDock;
    }

    // Gives the block number, counted from 0, of the first place the text occurs, or -1 if it
    // occurs nowhere. Messages to the user count lines from 1, so a comparison with them adds 1.
    int LineOf(const char* text) const {
        return edit_->document()->find(QString::fromLatin1(text)).block().blockNumber();
    }
    void CaretTo(int line) {
        edit_->setTextCursor(QTextCursor(edit_->document()->findBlockByNumber(line)));
    }
    bool WaitPlayed() {
        // Both conditions are needed: nothing may still be waiting, and what is shown must belong
        // to the present text.
        return WaitFor([this] { return preview_->UpToDate() && !preview_->Pending(); });
    }

    TStoryPreview* preview_ = nullptr;
};

TEST_F(PreviewCommandsTest, MenuItemsAndShortcuts) {
    // The menu item is the dock's own toggle action, so Qt keeps its check mark in step with the
    // panel's visibility.
    EXPECT_EQ(main_->Preview1, preview_->toggleViewAction());
    EXPECT_TRUE(main_->View1->actions().contains(main_->Preview1));
    EXPECT_EQ(main_->Preview1->text(), "Pre&view");
    EXPECT_EQ(main_->Preview1->shortcut(), QKeySequence("Ctrl+Shift+P"));
    EXPECT_TRUE(main_->Search1->actions().contains(main_->PlayFromHere1));
    EXPECT_EQ(main_->PlayFromHere1->text(), "Play from &Here");
    // Qt treats the main Return key and the keypad's Enter as different keys, so each needs its
    // own sequence.
    EXPECT_EQ(
        main_->PlayFromHere1->shortcuts(),
        (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Return"), QKeySequence("Ctrl+Shift+Enter")}));

    EXPECT_FALSE(preview_->isVisible());
    edit_->setFocus();
    // Sent to the editor instead of triggering the action, to show that the shortcut works while
    // the user is typing there.
    QTest::keyClick(edit_, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(preview_->isVisible());
    EXPECT_TRUE(main_->Preview1->isChecked());
    ASSERT_TRUE(WaitPlayed());
    EXPECT_TRUE(preview_->ShownText().contains("A quiet hall."));
    // Opened from the menu, the keys pick options; Escape goes back to the story.
    EXPECT_TRUE(preview_->Text->hasFocus());
    // Start runs on into Hall without a choice, so Hall's options are on offer. O is the key of
    // "Out", the second of them, and options count from 1, hence the path {2}.
    QTest::keyClick(preview_->Text, Qt::Key_O);
    EXPECT_EQ(preview_->Path(), (TFlowPath{2}));
    QTest::keyClick(preview_->Text, Qt::Key_Escape);
    EXPECT_TRUE(edit_->hasFocus());
    main_->Preview1->trigger();
    EXPECT_FALSE(preview_->isVisible());
}

// A path lists the option numbers picked from the start. Garden can be reached by {2} straight
// from Hall or by {1, 3} through Cellar's "Further", and the shorter one must win. Start needs no
// choice, so its path is empty.
TEST_F(PreviewCommandsTest, PlayFromHerePlaysTheShortestPathToTheCaretsLine) {
    struct Case {
        const char* line;
        TFlowPath path;
    };
    const Case cases[] = {
        {"Roses grow here.", {2}},
        {"Dark stairs.", {1}},
        {"You arrive.", {}},
    };
    // The cases share one window, so each run must replace the path left by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CaretTo(LineOf(c.line));
        edit_->setFocus();
        QTest::keyClick(edit_, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(preview_->isVisible());
        ASSERT_TRUE(WaitPlayed());
        EXPECT_EQ(preview_->Path(), c.path);
        EXPECT_TRUE(preview_->ShownText().contains(QString::fromLatin1(c.line)));
        EXPECT_TRUE(preview_->Note->isHidden());
    }
    // The breadcrumb shows how it got there.
    CaretTo(LineOf("Roses grow here."));
    // The loop ended at Start with an empty path. Playing to Garden again sets {2}, which the
    // attic step below must leave in place.
    main_->PlayFromHere1->trigger();
    ASSERT_TRUE(WaitPlayed());
    EXPECT_TRUE(preview_->Breadcrumb->text().contains("2"));
    EXPECT_TRUE(preview_->Breadcrumb->text().contains("Garden"));

    // No path reaches the attic: the preview says so and stays where it was.
    CaretTo(LineOf("Dust."));
    main_->PlayFromHere1->trigger();
    ASSERT_TRUE(WaitPlayed());
    EXPECT_FALSE(preview_->Note->isHidden());
    EXPECT_TRUE(preview_->Note->text().contains(QString::number(LineOf("Dust.") + 1)));
    EXPECT_EQ(preview_->Path(), (TFlowPath{2}));
}

TEST_F(PreviewCommandsTest, APlayableProblemOffersPlayToHere) {
    TProblemsDock* problems = main_->ProblemsDock;
    // The story check has to finish first, or the list may still lack the rows searched for.
    ASSERT_TRUE(WaitFor([&] { return !problems->Checker().Pending(); }));
    int duplicated = -1;
    int unreachable = -1;
    for (int i = 0; i < problems->ProblemList->topLevelItemCount(); ++i) {
        // Rows are found by a word in the message column, so the test does not depend on their
        // order. An index left at -1 means no such row, and the asserts stop before it is used.
        const QString message = problems->ProblemList->topLevelItem(i)->text(1);
        if (message.contains("duplicated"))
            duplicated = i;
        if (message.contains("unreachable"))
            unreachable = i;
    }
    ASSERT_GE(duplicated, 0);
    ASSERT_GE(unreachable, 0);
    // An unreachable section has no choices that lead to it, so there is no path to offer. The
    // doubled option is in Cellar, which can be reached.
    EXPECT_EQ(problems->PathOf(unreachable), nullptr);
    ASSERT_NE(problems->PathOf(duplicated), nullptr);

    // Its context menu's "Play to here" opens the preview on the path there.
    const QRect row =
        problems->ProblemList->visualItemRect(problems->ProblemList->topLevelItem(duplicated));
    QString offered;
    // Set up before the signal is sent, because the menu holds up the code below until it closes;
    // the timer fires while it is open. If no menu appears, the text stays empty and the
    // comparison after it fails.
    QTimer::singleShot(0, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The texts of all items are joined, so being equal to "Play to here" also shows that the
        // menu offers nothing else.
        for (QAction* action : menu->actions())
            offered += action->text();
        menu->actions().constFirst()->trigger();
        menu->close();
    });
    emit problems->ProblemList->customContextMenuRequested(row.center());
    EXPECT_EQ(offered, "Play to here");
    ASSERT_TRUE(preview_->isVisible());
    ASSERT_TRUE(WaitPlayed());
    EXPECT_EQ(preview_->Path(), *problems->PathOf(duplicated));
    // Checked against fixed numbers too: option 1 in Hall, "Down", leads to Cellar.
    EXPECT_EQ(preview_->Path(), (TFlowPath{1}));
    EXPECT_TRUE(preview_->ShownText().contains("Dark stairs."));
}

TEST_F(PreviewCommandsTest, GoingOnInTheStoryOpenNamesAsksAboutUnsavedWorkAndPlaysItsStart) {
    // The 8 covers "<BODY>" and its line end (6 + 2), so the header ends just where story text
    // begins and the sample story is dropped.
    const std::string header = edit_->Text().substr(0, edit_->Text().find("<BODY>\r\n") + 8);
    WriteBytes(folder_.Path("next.qor"), header + "Chapter two begins.\r\n<END>\r\n");
    WriteBytes(folder_.Path("first.qor"), header +
                                              "\xA7SELECT Go on?\r\n"
                                              "\xA7POS Turn the page ?= %%OPEN <next.qor> #T\r\n"
                                              "\xA7&\r\n<END>\r\n");
    // With nothing unsaved, opening the first story brings up no question; no answer is queued for
    // one here.
    main_->SetStoryModified(false);
    RunCommand([this] { main_->OpenDroppedFile(folder_.PathBytes("first.qor")); });
    main_->ShowFileState();
    ASSERT_EQ(main_->Session.CurrentFileName, folder_.PathBytes("first.qor"));
    main_->Preview1->trigger();
    ASSERT_TRUE(WaitPlayed());
    // T is the key that "#T" gives the option. Picking it does not open the other story yet: the
    // preview shows an ending that names the file, with a button to go on.
    QTest::keyClick(preview_->Text, Qt::Key_T);
    ASSERT_TRUE(preview_->OpenButton->isVisible());
    EXPECT_TRUE(preview_->Ending->text().contains("next.qor"));

    // Unsaved work is offered for saving first, as File > Open does.
    QTest::keyClicks(edit_, "x");
    ASSERT_TRUE(main_->Session.FileModified);
    ModalDriver driver;
    MessageBoxSeen seen;
    // Queued before the click, since the question appears while the click is still being handled.
    // Discard lets the opening go ahead without saving.
    driver.Then(Press(QMessageBox::Discard, &seen));
    QTest::mouseClick(preview_->OpenButton, Qt::LeftButton);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(seen.caption, "Open File");
    EXPECT_EQ(main_->Session.CurrentFileName, folder_.PathBytes("next.qor"));
    ASSERT_TRUE(WaitPlayed());
    // The new story plays from its own start; the option picked in the first one must not carry
    // over.
    EXPECT_EQ(preview_->Path(), TFlowPath{});
    EXPECT_TRUE(preview_->ShownText().contains("Chapter two begins."));
}
} // namespace
} // namespace qor::test
