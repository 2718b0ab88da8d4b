// The section quick list on its own: the markers of a text with their lines, the
// filter, Up and Down, Enter to choose and Escape to close.
#include "PanelProbes.h"
#include "panels/SectionQuickList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

const QStringList All = {"Forest   (line 2)", "Cave #x   (line 4)", "Deep forest   (line 6)",
                         "Cavern   (line 8)"};

class SectionQuickListPanel : public testing::Test {
protected:
    void SetUp() override {
        window_.resize(600, 400);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        quick_ = new TSectionQuickList(&window_);
        quick_->ShowSections(MarkerLines(QuickListStory));
        ASSERT_TRUE(quick_->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(quick_));
    }

    QStringList Shown() const { return ShownSections(*quick_); }
    QString Current() const { return CurrentSection(*quick_); }
    void Key(Qt::Key key) { QTest::keyClick(quick_->Filter, key); }

    QWidget window_;
    TSectionQuickList* quick_ = nullptr;
};

TEST_F(SectionQuickListPanel, ListsEveryMarkerWithItsLineAndStartsOnTheFirst) {
    EXPECT_EQ(Shown(), All);
    EXPECT_EQ(Current(), All.first());
    EXPECT_TRUE(quick_->Filter->hasFocus());
}

TEST_F(SectionQuickListPanel, TypingKeepsTheNamesThatHoldItInAnyCase) {
    struct Case {
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {
        {"cav", {"Cave #x   (line 4)", "Cavern   (line 8)"}},
        {"FOREST", {"Forest   (line 2)", "Deep forest   (line 6)"}},
        {"p f", {"Deep forest   (line 6)"}},
        {"line", {}}, // the line numbers are not part of the name
        {"", All},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        quick_->Filter->clear();
        QTest::keyClicks(quick_->Filter, c.typed);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Current(), c.shown.value(0)); // the first one left is chosen
    }
}

TEST_F(SectionQuickListPanel, UpDownSkipHiddenEntriesAndEnterChoosesTheMarkersIndex) {
    QSignalSpy chosen(quick_, &TSectionQuickList::sectionChosen);
    QTest::keyClicks(quick_->Filter, "e");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down); // past the last: stays
    EXPECT_EQ(Current(), "Cavern   (line 8)");
    QTest::keyClicks(quick_->Filter, "e"); // "ee": only "Deep forest"
    Key(Qt::Key_Up);
    EXPECT_EQ(Current(), "Deep forest   (line 6)");
    Key(Qt::Key_Return);
    EXPECT_FALSE(quick_->isVisible());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 2);
}

TEST_F(SectionQuickListPanel, EscapeOrNoMatchChoosesNothing) {
    QSignalSpy chosen(quick_, &TSectionQuickList::sectionChosen);
    QTest::keyClicks(quick_->Filter, "swamp");
    Key(Qt::Key_Return); // nothing to go to: the popup stays
    EXPECT_TRUE(quick_->isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(quick_->isVisible());
    EXPECT_EQ(chosen.count(), 0);

    // Shown again, it starts over with the whole list.
    quick_->ShowSections(MarkerLines(QuickListStory));
    EXPECT_TRUE(quick_->Filter->text().isEmpty());
    EXPECT_EQ(Shown(), All);
}

} // namespace
} // namespace qor::test
