// Search > Go to Section through the main window: the popup lists the story's
// markers, Enter goes to the marker's line and Escape leaves the caret. The
// popup's own filtering is tested on its own in tests/panels.
#include "MainWindowFixture.h"
#include "PanelProbes.h"
#include "panels/SectionQuickList.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

namespace qor::test {
namespace {

class SectionQuickListTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        ShowText(QuickListStory);
        edit_->setTextCursor(QTextCursor(edit_->document()->findBlockByNumber(2)));
        quick_ = main_->SectionQuickList;
    }

    void Open() {
        main_->GoToSection1->trigger();
        ASSERT_TRUE(quick_->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(quick_));
    }

    // The entries left by the filter, as shown.
    QStringList Shown() const { return ShownSections(*quick_); }
    QString Current() const { return CurrentSection(*quick_); }
    void Key(Qt::Key key) { QTest::keyClick(quick_->Filter, key); }
    int CaretLine() const { return edit_->textCursor().blockNumber() + 1; }

    TSectionQuickList* quick_ = nullptr;
};

TEST_F(SectionQuickListTest, ListsEveryMarkerWithItsLineInTheSearchMenu) {
    EXPECT_EQ(main_->GoToSection1->text(), "Go to &Section...");
    EXPECT_EQ(main_->GoToSection1->shortcut(), QKeySequence("Ctrl+Shift+O"));
    const QList<QAction*> items = main_->Search1->actions();
    const qsizetype index = items.indexOf(main_->GoToSection1);
    ASSERT_GE(index, 1);
    EXPECT_TRUE(items[index - 1]->isSeparator());

    Open();
    EXPECT_EQ(quick_->parentWidget(), main_);
    EXPECT_EQ(Shown(), (QStringList{"Forest   (line 2)", "Cave #x   (line 4)",
                                    "Deep forest   (line 6)", "Cavern   (line 8)"}));
    EXPECT_EQ(Current(), "Forest   (line 2)");
    EXPECT_TRUE(quick_->Filter->hasFocus());
}

TEST_F(SectionQuickListTest, UpDownAndEnterGoToTheMarkersLine) {
    Open();
    QTest::keyClicks(quick_->Filter, "e");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Current(), "Deep forest   (line 6)");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down); // past the last: stays
    EXPECT_EQ(Current(), "Cavern   (line 8)");
    Key(Qt::Key_Up);
    EXPECT_EQ(Current(), "Deep forest   (line 6)");

    QTest::keyClicks(quick_->Filter, "e"); // "ee": only "Deep forest"
    Key(Qt::Key_Up);
    EXPECT_EQ(Current(), "Deep forest   (line 6)"); // hidden entries are skipped
    Key(Qt::Key_Return);
    EXPECT_FALSE(quick_->isVisible());
    EXPECT_EQ(CaretLine(), 6);
    EXPECT_EQ(edit_->textCursor().positionInBlock(), 0);
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(SectionQuickListTest, EscapeOrNoMatchLeavesTheCaret) {
    Open();
    QTest::keyClicks(quick_->Filter, "swamp");
    Key(Qt::Key_Return); // nothing to go to: the popup stays
    EXPECT_TRUE(quick_->isVisible());
    EXPECT_EQ(CaretLine(), 3);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(quick_->isVisible());
    EXPECT_EQ(CaretLine(), 3);

    // Opened again, it starts over with the whole list and follows the text.
    QTextCursor end(edit_->document()->findBlockByNumber(8));
    end.insertText("$$Lake");
    end.insertBlock();
    Open();
    EXPECT_TRUE(quick_->Filter->text().isEmpty());
    EXPECT_EQ(Shown().size(), 5);
    EXPECT_EQ(Shown().last(), "Lake   (line 9)");
}

} // namespace
} // namespace qor::test
