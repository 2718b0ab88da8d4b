// View > Story Map: the dock draws the story's sections and options as Graphviz
// lays them out; clicks on them move the caret, and the map follows edits once
// typing pauses.
#include "MainWindowFixture.h"
#include "shell/StoryMapCanvas.h"
#include "shell/StoryMapView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cerrno>
#include <signal.h>

namespace qor::test {
namespace {

// Line numbers from 1: markers on 2 (Start), 7 (Cave) and 10 (Attic); options on
// 4, 5 and 9. Reading runs on from Start into Cave, whose choice only leads back to
// Start: nothing reaches Attic.
const std::string Story = "<BODY>\r\n"
                          "$$Start\r\n"
                          "You stand at the edge of the woods.\r\n"
                          "\xA7POS Enter the cave ?= Cave #E\r\n"
                          "\xA7POS Climb ?= Cliffs\r\n"
                          "\xA7&\r\n"
                          "$$Cave\r\n"
                          "\xA7SELECT Dark and cold.\r\n"
                          "\xA7POS Back out ?= Start\r\n"
                          "$$Attic\r\n"
                          "Nobody comes here.\r\n"
                          "<END>\r\n";

class StoryMapViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        ShowText(Story);
        map_ = main_->StoryMapView1;
        ASSERT_NE(map_, nullptr);
    }

    // Opens the map from the menu and waits for its first drawing.
    void OpenMap() {
        QSignalSpy shown(map_, &TStoryMapView::mapShown);
        main_->StoryMap1->trigger();
        ASSERT_TRUE(map_->isVisible());
        ASSERT_TRUE(shown.wait(WaitLimitMs));
    }
    // Opens the map again: it is up to date and is not built again.
    void ReopenMap() {
        QSignalSpy shown(map_, &TStoryMapView::mapShown);
        main_->StoryMap1->trigger();
        ASSERT_TRUE(map_->isVisible());
        QTest::qWait(200);
        EXPECT_EQ(shown.count(), 0);
    }

    const TMapNode* NodeLabelled(const std::string& firstLine) const {
        for (const TMapNode& node : map_->Layout().Nodes)
            if (node.Label.substr(0, node.Label.find('\n')) == firstLine)
                return &node;
        return nullptr;
    }

    // Clicks the canvas at a point of the drawing, scrolled into view first.
    void ClickAt(const TMapPoint& point) {
        TStoryMapCanvas* const canvas = map_->Canvas();
        canvas->centerOn(point.X, point.Y);
        const QPoint at = canvas->mapFromScene(QPointF(point.X, point.Y));
        ASSERT_TRUE(canvas->viewport()->rect().contains(at));
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    int CaretLine() const { return edit_->textCursor().blockNumber() + 1; }
    void PutCaretAtEnd() { edit_->moveCursor(QTextCursor::End); }
    // Inserts whole lines before the "<END>" line (line 12).
    void InsertBeforeEnd(const QString& lines) {
        QTextCursor(edit_->document()->findBlockByNumber(11)).insertText(lines);
    }

    // Types into the story as the user does.
    void Type(const QString& text) { QTest::keyClicks(edit_, text); }

    TStoryMapView* map_ = nullptr;
};

TEST_F(StoryMapViewTest, TheCheckableItemOpensAndClosesADockOfTheMainWindow) {
    EXPECT_EQ(main_->StoryMap1->text(), "Story &Map");
    EXPECT_TRUE(main_->StoryMap1->isCheckable());
    EXPECT_TRUE(main_->StoryMap1->shortcut().isEmpty());
    EXPECT_TRUE(main_->View1->actions().contains(main_->StoryMap1));
    EXPECT_FALSE(map_->isVisible());
    EXPECT_EQ(map_->parentWidget(), main_);

    OpenMap();
    EXPECT_TRUE(main_->StoryMap1->isChecked());
    EXPECT_EQ(main_->dockWidgetArea(map_), Qt::RightDockWidgetArea);

    main_->StoryMap1->trigger();
    EXPECT_FALSE(map_->isVisible());
    EXPECT_FALSE(main_->StoryMap1->isChecked());

    ReopenMap();
    EXPECT_TRUE(main_->StoryMap1->isChecked());
    map_->close(); // the dock's own close button
    EXPECT_FALSE(main_->StoryMap1->isChecked());
}

TEST_F(StoryMapViewTest, DrawsEverySectionOptionAndMissingMarker) {
    OpenMap();
    const TStoryMapLayout& layout = map_->Layout();
    EXPECT_EQ(layout.Nodes.size(), 4u); // three sections and the missing Cliffs
    EXPECT_EQ(layout.Edges.size(), 3u);
    ASSERT_NE(NodeLabelled("Cliffs"), nullptr);
    EXPECT_TRUE(NodeLabelled("Cliffs")->Missing);
    EXPECT_TRUE(NodeLabelled("Attic")->Dashed);
    EXPECT_EQ(NodeLabelled("Start")->Label, "Start\nline 2, 8 words");
    // Every box, arrow and label is drawn.
    EXPECT_GE(map_->Canvas()->scene()->items().size(), 4u + 3u + 3u);
}

TEST_F(StoryMapViewTest, AClickOnABoxPutsTheCaretOnItsMarkerLine) {
    OpenMap();
    const struct {
        const char* Name;
        int Line;
    } boxes[] = {{"Cave", 7}, {"Attic", 10}, {"Start", 2}, {"Cliffs", 5}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.Name);
        const TMapNode* node = NodeLabelled(box.Name);
        ASSERT_NE(node, nullptr);
        PutCaretAtEnd();
        ClickAt(node->Center);
        EXPECT_EQ(CaretLine(), box.Line);
        EXPECT_EQ(edit_->textCursor().positionInBlock(), 0);
    }
}

TEST_F(StoryMapViewTest, AClickOnAnArrowOrItsLabelPutsTheCaretOnItsOptionLine) {
    OpenMap();
    for (const TMapEdge& edge : map_->Layout().Edges) {
        SCOPED_TRACE(edge.Label);
        ASSERT_GE(edge.Curve.size(), 4u);
        // The middle of the curve's first segment.
        const TMapPoint* p = edge.Curve.data();
        const TMapPoint middle{(p[0].X + 3 * p[1].X + 3 * p[2].X + p[3].X) / 8,
                               (p[0].Y + 3 * p[1].Y + 3 * p[2].Y + p[3].Y) / 8};
        PutCaretAtEnd();
        ClickAt(middle);
        EXPECT_EQ(CaretLine(), edge.Line);

        PutCaretAtEnd();
        ClickAt(edge.LabelCenter);
        EXPECT_EQ(CaretLine(), edge.Line);
    }
    const std::vector<int> lines = {map_->Layout().Edges[0].Line, map_->Layout().Edges[1].Line,
                                    map_->Layout().Edges[2].Line};
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 9}));
}

TEST_F(StoryMapViewTest, TheMapFollowsAnEditOnceTypingPauses) {
    OpenMap();
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    PutCaretAtEnd();
    edit_->moveCursor(QTextCursor::Up); // onto "<END>"
    QElapsedTimer clock;
    clock.start();
    Type("$$Cel");
    QTest::qWait(200);
    Type("lar"); // still within the pause: one build for the whole edit
    QTest::keyClick(edit_, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(NodeLabelled("Cellar"), nullptr) << "not on the keystroke path";

    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_GE(clock.elapsed(), 200 + TStoryMapView::DebounceMs - 50);
    const TMapNode* cellar = NodeLabelled("Cellar");
    ASSERT_NE(cellar, nullptr);
    EXPECT_EQ(cellar->Line, 12);
    EXPECT_TRUE(cellar->Dashed);
    QTest::qWait(TStoryMapView::DebounceMs + 300);
    EXPECT_EQ(shown.count(), 1);

    ClickAt(cellar->Center);
    EXPECT_EQ(CaretLine(), 12);
}

TEST_F(StoryMapViewTest, AMapOfATextThatChangedMeanwhileIsDropped) {
    OpenMap();
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    map_->Refresh(); // the worker reads the text as it is now
    InsertBeforeEnd(QStringLiteral("$$Late\n"));
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Late"), nullptr) << "the first map shown is of the edited text";
}

TEST_F(StoryMapViewTest, AClosedMapIsNotBuiltAndCatchesUpWhenOpened) {
    OpenMap();
    main_->StoryMap1->trigger();
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    InsertBeforeEnd(QStringLiteral("$$Hidden\n"));
    QTest::qWait(TStoryMapView::DebounceMs + 300);
    EXPECT_EQ(shown.count(), 0);

    main_->StoryMap1->trigger();
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Hidden"), nullptr);
}

TEST_F(StoryMapViewTest, ASlowStoryWaitsForTheRefreshButton) {
    map_->SetSlowBuildLimit(0); // every build counts as slow
    OpenMap();
    EXPECT_FALSE(map_->RefreshButton()->isVisible());
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    InsertBeforeEnd(QStringLiteral("$$Slow\n"));
    EXPECT_TRUE(map_->RefreshButton()->isVisible());
    EXPECT_EQ(map_->RefreshButton()->text(), "Large story: press to refresh");
    QTest::qWait(TStoryMapView::DebounceMs + 300);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(NodeLabelled("Slow"), nullptr);

    QTest::mouseClick(map_->RefreshButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Slow"), nullptr);
    EXPECT_FALSE(map_->RefreshButton()->isVisible());
}

// A layout program that never ends, as dot on a story of thousands of sections:
// it notes its process id in a file and sleeps.
class EndlessLayout {
public:
    explicit EndlessLayout(const TempWorkingFolder& folder)
        : program_(folder.Path(QStringLiteral("endless-layout"))),
          pidFile_(folder.Path(QStringLiteral("layout.pid"))) {
        QFile script(program_);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.new' && mv '%1.new' '%1'\n"
                                    "exec sleep 3600\n")
                         .arg(pidFile_)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::string Program() const { return program_.toStdString(); }
    // The process id of the running layout, once it has started (0 if it never did).
    pid_t WaitForPid() {
        EXPECT_TRUE(WaitFor([this] { return QFile::exists(pidFile_); }));
        QFile file(pidFile_);
        if (file.open(QIODevice::ReadOnly))
            pid_ = file.readAll().trimmed().toInt();
        QFile::remove(pidFile_);
        return pid_;
    }
    // The last layout started has ended and been reaped.
    bool Gone() const { return pid_ > 0 && ::kill(pid_, 0) != 0 && errno == ESRCH; }

private:
    QString program_;
    QString pidFile_;
    pid_t pid_ = 0;
};

class StoryMapLayoutRunTest : public StoryMapViewTest {
protected:
    // Opens the map with the endless layout running for the story on screen.
    void OpenMapLayingOutForEver() {
        map_->SetLayoutProgram(endless_.Program());
        main_->StoryMap1->trigger();
        ASSERT_GT(endless_.WaitForPid(), 0);
        ASSERT_TRUE(map_->IsLayingOut());
    }

    EndlessLayout endless_{folder_};
};

TEST_F(StoryMapLayoutRunTest, TheDockSaysItIsLayingOutAndTheCancelButtonKillsTheLayout) {
    OpenMapLayingOutForEver();
    EXPECT_TRUE(WaitFor([&] { return map_->CancelButton()->isVisible(); }));
    EXPECT_EQ(map_->Note(), "Laying out the map...");
    EXPECT_FALSE(map_->RetryButton()->isVisible());

    QSignalSpy ended(map_, &TStoryMapView::buildEnded);
    QTest::mouseClick(map_->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(WaitLimitMs));
    EXPECT_TRUE(endless_.Gone());
    EXPECT_FALSE(map_->IsLayingOut());
    EXPECT_EQ(map_->Note(), "Laying out the map was cancelled.");
    EXPECT_FALSE(map_->CancelButton()->isVisible());
    ASSERT_TRUE(map_->RetryButton()->isVisible());
    EXPECT_EQ(map_->RetryButton()->text(), "Retry");

    map_->SetLayoutProgram({}); // Graphviz itself
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    QTest::mouseClick(map_->RetryButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Cave"), nullptr);
    EXPECT_EQ(map_->Note(), "");
    EXPECT_FALSE(map_->RetryButton()->isVisible());
}

TEST_F(StoryMapLayoutRunTest, ALayoutOverTheTimeLimitIsKilledAndCanBeRetriedWithoutOne) {
    map_->SetLayoutTimeLimit(0.5);
    QSignalSpy ended(map_, &TStoryMapView::buildEnded);
    OpenMapLayingOutForEver();
    ASSERT_TRUE(ended.wait(WaitLimitMs));
    EXPECT_TRUE(endless_.Gone());
    EXPECT_EQ(map_->Note(), "The story is too large to lay out in 0.5 s.");
    ASSERT_TRUE(map_->RetryButton()->isVisible());
    EXPECT_EQ(map_->RetryButton()->text(), "Try without a time limit");

    // The retry has no limit: it runs until cancelled.
    QTest::mouseClick(map_->RetryButton(), Qt::LeftButton);
    ASSERT_GT(endless_.WaitForPid(), 0);
    QTest::qWait(1000); // twice the limit: still laying out
    EXPECT_TRUE(map_->IsLayingOut());
    EXPECT_FALSE(endless_.Gone());
    map_->CancelLayout();
    EXPECT_TRUE(WaitFor([&] { return !map_->IsLayingOut(); }));
    EXPECT_TRUE(endless_.Gone());
}

TEST_F(StoryMapLayoutRunTest, ANewTextKillsTheOldLayoutAndShowsItsOwnMap) {
    OpenMapLayingOutForEver();
    // As File > Open of a small story after a large one.
    map_->SetLayoutProgram({});
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    ShowText("<BODY>\r\n$$Small\r\n\xA7POS Again ?= Small\r\n<END>\r\n");
    EXPECT_TRUE(WaitFor([&] { return endless_.Gone(); }));
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Small"), nullptr);
    EXPECT_EQ(NodeLabelled("Cave"), nullptr);
    EXPECT_EQ(map_->Layout().Nodes.size(), 1u);
    EXPECT_EQ(map_->Note(), "");
}

TEST_F(StoryMapLayoutRunTest, ClosingTheDockKillsTheLayoutAndOpeningItLaysOutAgain) {
    OpenMapLayingOutForEver();
    main_->StoryMap1->trigger();
    EXPECT_TRUE(WaitFor([&] { return endless_.Gone(); }));
    EXPECT_TRUE(WaitFor([&] { return !map_->IsLayingOut(); }));

    map_->SetLayoutProgram({});
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    main_->StoryMap1->trigger();
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Cave"), nullptr);
}

TEST_F(StoryMapLayoutRunTest, QuittingWhileLayingOutEndsTheLayoutWithTheProgram) {
    OpenMapLayingOutForEver();
    // What the program does once its window has closed.
    forms_.reset();
    EXPECT_TRUE(endless_.Gone());
}

} // namespace
} // namespace qor::test
