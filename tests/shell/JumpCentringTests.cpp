// A jump puts its target line in the middle of the view, as Kate does, whether it
// comes from a followed link, Go to Line, the section list or the problems panel.
#include "DialogSteps.h"
#include "MainWindowFixture.h"
#include "panels/ProblemsDock.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <string>

namespace qor::test {
namespace {

constexpr int FillerLines = 150;

// A link on line 1 to a marker far below, past many lines of prose, and a link to
// a missing marker further down still.
std::string LongStory() {
    std::string story = "<BODY>\r\n\xA7POS Go ?= Far\r\n";
    for (int i = 0; i < FillerLines; ++i)
        story += "Line " + std::to_string(i) + " of the way.\r\n";
    story += "$$Far\r\n";
    for (int i = 0; i < FillerLines; ++i)
        story += "More " + std::to_string(i) + ".\r\n";
    story += "\xA7POS Lost ?= Nowhere\r\n";
    for (int i = 0; i < FillerLines; ++i)
        story += "Tail " + std::to_string(i) + ".\r\n";
    return story + "<END>\r\n";
}

constexpr int MarkerLine = FillerLines + 2;
constexpr int MissingLinkLine = 2 * FillerLines + 3;

class JumpCentringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main_->resize(800, 600);
        ASSERT_TRUE(ShowWindow());
        ShowText(LongStory());
        edit_->setTextCursor(QTextCursor(edit_->document()));
        edit_->verticalScrollBar()->setValue(0);
    }

    // How far the caret's line lies from the middle of the view, in lines.
    double LinesFromTheMiddle() const {
        const QRect caret = edit_->cursorRect();
        const double middle = edit_->viewport()->height() / 2.0;
        return std::abs(caret.center().y() - middle) / caret.height();
    }
    void ExpectCentredOn(int line) {
        EXPECT_EQ(edit_->textCursor().blockNumber(), line);
        EXPECT_LE(LinesFromTheMiddle(), 1.0);
    }
};

TEST_F(JumpCentringTest, FollowLinkAndGoBackCentreTheirTargets) {
    edit_->setTextCursor(QTextCursor(edit_->document()->findBlockByNumber(1)));
    main_->FollowLink1->trigger();
    ExpectCentredOn(MarkerLine);

    // Back at the top, the view cannot scroll above the first line: the link's
    // line shows, though not in the middle.
    main_->GoBack1->trigger();
    EXPECT_EQ(edit_->textCursor().blockNumber(), 1);
    EXPECT_EQ(edit_->verticalScrollBar()->value(), 0);
}

TEST_F(JumpCentringTest, GoToLineAndGoToSectionCentreTheirTargets) {
    ModalDriver driver;
    driver.Then(AnswerInputBox(QString::number(MissingLinkLine + 1), true));
    main_->GoToLine1Click();
    EXPECT_EQ(driver.Pending(), 0u);
    ExpectCentredOn(MissingLinkLine);

    main_->GoToSectionMarker(0);
    ExpectCentredOn(MarkerLine);
}

TEST_F(JumpCentringTest, ATargetAlreadyInViewDoesNotMoveTheView) {
    main_->GoToSectionMarker(0);
    const int scrolled = edit_->verticalScrollBar()->value();
    edit_->setTextCursor(QTextCursor(edit_->document()->findBlockByNumber(MarkerLine + 3)));
    edit_->ensureCursorVisible();
    EXPECT_EQ(edit_->verticalScrollBar()->value(), scrolled);
}

TEST_F(JumpCentringTest, AProblemsEntryCentresItsLine) {
    main_->Problems1->trigger();
    QTreeWidget* const list = main_->ProblemsDock->ProblemList;
    const QString line = QString::number(MissingLinkLine + 1);
    QTreeWidgetItem* missing = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (missing = list->findItems(line, Qt::MatchExactly, TProblemsDock::LineColumn).value(0)) !=
            nullptr,
        20000);
    emit list->itemActivated(missing, 0);
    ExpectCentredOn(MissingLinkLine);
}

} // namespace
} // namespace qor::test
