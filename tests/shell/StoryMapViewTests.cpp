// View > Story Map: the dock draws the caret's section and its neighbours, or the
// whole story; clicks on boxes, arrows and badges move the caret, and the map
// follows the caret to another section and edits once typing pauses.
#include "MainWindowFixture.h"
#include "panels/StoryMapCanvas.h"
#include "panels/StoryMapView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cerrno>
#include <signal.h>
#include <utility>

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
    void PutCaretOn(int line) {
        edit_->setTextCursor(QTextCursor(edit_->document()->findBlockByNumber(line - 1)));
    }
    // Waits until the map on screen is the one asked for.
    void Settle() {
        ASSERT_TRUE(WaitFor([&] { return !map_->IsLayingOut() && map_->UpToDate(); }));
    }
    const TMapEdge* EdgeOfLine(int line) const {
        for (const TMapEdge& edge : map_->Layout().Edges)
            if (edge.Line == line)
                return &edge;
        return nullptr;
    }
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

TEST_F(StoryMapViewTest, AroundHereDrawsTheCaretsSectionAndItsNeighboursWithBadges) {
    EXPECT_EQ(map_->Scope(), TMapScope::AroundHere);
    OpenMap();
    EXPECT_TRUE(map_->AroundButton()->isChecked());
    const TStoryMapLayout& layout = map_->Layout();
    EXPECT_EQ(layout.Focus, 0u);        // the caret is on the first line, before Start
    ASSERT_EQ(layout.Nodes.size(), 2u); // Start and Cave; Attic has no links
    EXPECT_EQ(NodeLabelled("Attic"), nullptr);
    EXPECT_EQ(NodeLabelled("Start")->Label, "Start\nline 2, 8 words");
    // The missing Cliffs is a badge of Start, not a box.
    EXPECT_EQ(NodeLabelled("Cliffs"), nullptr);
    ASSERT_EQ(NodeLabelled("Start")->Badges.size(), 1u);
    const TMapBadge& cliffs = NodeLabelled("Start")->Badges[0];
    EXPECT_EQ(cliffs.Text, "Cliffs?");
    EXPECT_TRUE(cliffs.Missing);
    EXPECT_EQ(cliffs.Line, 5);
    ASSERT_EQ(layout.Edges.size(), 2u);
    EXPECT_EQ(layout.Edges[0].Label, "Enter the cave #E");
    // Every box, arrow, label and badge is drawn.
    EXPECT_GE(map_->Canvas()->scene()->items().size(), 2u + 2u + 2u + 2u);
}

TEST_F(StoryMapViewTest, AroundHereFollowsTheCaretToAnotherSection) {
    PutCaretOn(3);
    OpenMap();
    EXPECT_EQ(map_->Layout().Focus, 0u);
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    PutCaretOn(11); // into Attic
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_EQ(map_->Layout().Focus, 2u);
    ASSERT_EQ(map_->Layout().Nodes.size(), 1u);
    EXPECT_NE(NodeLabelled("Attic"), nullptr);
    // Within the same section the map stays.
    PutCaretOn(10);
    EXPECT_FALSE(map_->IsLayingOut());
    EXPECT_TRUE(map_->UpToDate());
    // A click on a box is a caret move too.
    PutCaretOn(8);
    Settle();
    ClickAt(NodeLabelled("Start")->Center);
    EXPECT_EQ(CaretLine(), 2);
    Settle();
    EXPECT_EQ(map_->Layout().Focus, 0u);
}

TEST_F(StoryMapViewTest, TheWholeStoryShowsEverySectionWithTheCaretsInView) {
    PutCaretOn(8);
    OpenMap();
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    QTest::mouseClick(map_->WholeButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_EQ(map_->Scope(), TMapScope::WholeStory);
    EXPECT_FALSE(map_->AroundButton()->isChecked());
    EXPECT_EQ(map_->Layout().Nodes.size(), 3u);
    EXPECT_EQ(map_->Layout().Edges.size(), 2u);
    EXPECT_EQ(map_->Layout().Focus, 1u);
    const TMapNode* cave = NodeLabelled("Cave");
    ASSERT_NE(cave, nullptr);
    EXPECT_TRUE(map_->Canvas()->viewport()->rect().contains(
        map_->Canvas()->mapFromScene(QPointF(cave->Center.X, cave->Center.Y))));
    EXPECT_DOUBLE_EQ(map_->Canvas()->transform().m11(), 1.0); // text at full size
    // The whole story is not laid out again as the caret moves.
    PutCaretOn(11);
    EXPECT_FALSE(map_->IsLayingOut());

    QTest::mouseClick(map_->AroundButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_EQ(map_->Layout().Focus, 2u);
}

TEST_F(StoryMapViewTest, AClickOnABoxPutsTheCaretOnItsMarkerLine) {
    map_->SetScope(TMapScope::WholeStory); // every box, and no redrawing as the caret moves
    OpenMap();
    const struct {
        const char* Name;
        int Line;
    } boxes[] = {{"Cave", 7}, {"Attic", 10}, {"Start", 2}};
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
    // Each option's line and a line of the same section to start from.
    for (const auto& [line, before] : {std::pair{4, 3}, std::pair{9, 8}}) {
        SCOPED_TRACE(line);
        PutCaretOn(before);
        Settle();
        const TMapEdge* edge = EdgeOfLine(line);
        ASSERT_NE(edge, nullptr);
        ASSERT_GE(edge->Curve.size(), 4u);
        // The middle of the curve's first segment.
        const TMapPoint* p = edge->Curve.data();
        const TMapPoint middle{(p[0].X + 3 * p[1].X + 3 * p[2].X + p[3].X) / 8,
                               (p[0].Y + 3 * p[1].Y + 3 * p[2].Y + p[3].Y) / 8};
        ClickAt(middle);
        EXPECT_EQ(CaretLine(), line);

        PutCaretOn(before);
        ClickAt(edge->LabelCenter);
        EXPECT_EQ(CaretLine(), line);
    }
}

TEST_F(StoryMapViewTest, AClickOnABadgePutsTheCaretOnItsOptionLine) {
    for (const TMapScope scope : {TMapScope::AroundHere, TMapScope::WholeStory}) {
        map_->SetScope(scope);
        PutCaretOn(3);
        if (!map_->isVisible())
            OpenMap();
        Settle();
        const TMapNode* start = NodeLabelled("Start");
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->Badges.size(), 1u);
        const TMapBadge badge = start->Badges[0];
        // The badge's own tip names the option and where it leads.
        const QPointF at(badge.Center.X, badge.Center.Y);
        map_->Canvas()->centerOn(at);
        const QList<QGraphicsItem*> hit = map_->Canvas()->items(map_->Canvas()->mapFromScene(at));
        ASSERT_FALSE(hit.isEmpty());
        EXPECT_TRUE(std::any_of(hit.begin(), hit.end(), [](const QGraphicsItem* item) {
            return item->toolTip().contains(
                QStringLiteral("Climb\n\u2192 Cliffs\nmissing").toHtmlEscaped());
        }));
        ClickAt(badge.Center);
        EXPECT_EQ(CaretLine(), 5);
    }
}

TEST_F(StoryMapViewTest, TheMapFollowsAnEditOnceTypingPauses) {
    map_->SetScope(TMapScope::WholeStory);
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
    map_->SetScope(TMapScope::WholeStory);
    OpenMap();
    QSignalSpy shown(map_, &TStoryMapView::mapShown);
    map_->Refresh(); // the worker reads the text as it is now
    InsertBeforeEnd(QStringLiteral("$$Late\n"));
    ASSERT_TRUE(shown.wait(WaitLimitMs));
    EXPECT_NE(NodeLabelled("Late"), nullptr) << "the first map shown is of the edited text";
}

TEST_F(StoryMapViewTest, AClosedMapIsNotBuiltAndCatchesUpWhenOpened) {
    map_->SetScope(TMapScope::WholeStory);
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
