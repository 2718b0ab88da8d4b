// Following "§POS ... ?= Target" lines to their "$$Target" markers: by command, by
// Ctrl+click on the target, back again, and the marker names offered while a
// target is typed.
#include "MainWindowFixture.h"
#include "core/StoryGraph.h"
#include "widgets/Windows1252.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

namespace qor::test {
namespace {

// Line numbers from 0: the marker lines are 4 (Forest), 6 (Cave #x) and 8 (Cavern).
const std::string Story = "<BODY>\r\n"
                          "\xA7POS Into the woods ?= Forest #a\r\n"
                          "\xA7POS Down ?= Cave #x\r\n"
                          "\xA7POS Nowhere ?= Swamp\r\n"
                          "$$Forest\r\n"
                          "Trees.\r\n"
                          "$$Cave #x\r\n"
                          "Dark.\r\n"
                          "$$Cavern\r\n"
                          "\xA7POS Stop ?= .\r\n"
                          "<END>\r\n";

class LinkNavigationTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        ShowText(Story);
    }

    void PutCaret(int line, int column = 0) {
        QTextCursor caret(edit_->document()->findBlockByNumber(line));
        caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        edit_->setTextCursor(caret);
    }
    int CaretLine() const { return edit_->textCursor().blockNumber(); }
    int CaretColumn() const { return edit_->textCursor().positionInBlock(); }
    QString Message() const { return main_->statusBar()->currentMessage(); }

    // A click on the middle of the character at `column` of `line`.
    void ClickAt(int line, int column, Qt::KeyboardModifiers modifiers) {
        QTextCursor at(edit_->document()->findBlockByNumber(line));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        const QRect rect = edit_->cursorRect(at);
        QTest::mouseClick(edit_->viewport(), Qt::LeftButton, modifiers,
                          rect.center() + QPoint(1, 0));
    }

    void Type(const QString& text) {
        for (const QChar ch : text)
            QTest::keyClick(edit_, ch.toLatin1());
    }
};

TEST_F(LinkNavigationTest, FollowLinkGoesToTheMarkerLineAndGoBackReturns) {
    struct Case {
        int from;
        int to; // the marker line
    };
    // "Forest #a" carries key a; "Cave #x" is a marker's whole name.
    for (const Case c : {Case{1, 4}, Case{2, 6}}) {
        SCOPED_TRACE(c.from);
        PutCaret(c.from, 3);
        main_->FollowLink1->trigger();
        EXPECT_EQ(CaretLine(), c.to);
        EXPECT_EQ(CaretColumn(), 0);
        EXPECT_FALSE(edit_->textCursor().hasSelection());
    }
    // Back through both jumps, latest first, to the exact places.
    main_->GoBack1->trigger();
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(CaretColumn(), 3);
    main_->GoBack1->trigger();
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(CaretColumn(), 3);
    main_->GoBack1->trigger(); // nothing left: stays, says so
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_FALSE(Message().isEmpty());
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(LinkNavigationTest, TheShortcutsFollowAndGoBackFromTheStory) {
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    edit_->setFocus();
    PutCaret(1);
    QTest::keyClick(edit_, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), 4);
    QTest::keyClick(edit_, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(edit_->Line(1), "\xA7POS Into the woods ?= Forest #a"); // no line break typed
}

TEST_F(LinkNavigationTest, LinksThatCannotBeFollowedLeaveTheCaretAndSayWhy) {
    struct Case {
        int line;
        const char* named; // in the message
    };
    for (const Case c :
         {Case{3, "$$Swamp"}, Case{9, "\xE2\x80\x9C.\xE2\x80\x9D"}, Case{5, "\xC2\xA7POS"}}) {
        SCOPED_TRACE(c.named);
        main_->statusBar()->clearMessage();
        PutCaret(c.line, 2);
        main_->FollowLink1->trigger();
        EXPECT_EQ(CaretLine(), c.line);
        EXPECT_EQ(CaretColumn(), 2);
        EXPECT_TRUE(Message().contains(QString::fromUtf8(c.named))) << Message().toStdString();
    }
    main_->GoBack1->trigger(); // no jump was made
    EXPECT_EQ(CaretLine(), 5);
}

TEST_F(LinkNavigationTest, CtrlClickOnTheTargetFollowsAndAPlainClickDoesNot) {
    const int targetColumn =
        static_cast<int>(OptionTargetOf("\xA7POS Into the woods ?= Forest #a")->Start); // 23
    ClickAt(1, targetColumn + 2, Qt::NoModifier);
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(CaretColumn(), targetColumn + 2);

    ClickAt(1, 5, Qt::ControlModifier); // on the description
    EXPECT_EQ(CaretLine(), 1);

    ClickAt(1, targetColumn + 2, Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), 4);
    EXPECT_EQ(CaretColumn(), 0);
    main_->GoBack1->trigger();
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(CaretColumn(), targetColumn + 2);
}

TEST_F(LinkNavigationTest, TypingATargetOffersTheMatchingMarkersAndEnterInsertsTheRest) {
    QCompleter* const completer = main_->findChild<QCompleter*>();
    ASSERT_NE(completer, nullptr);
    QAbstractItemView* const popup = completer->popup();
    const auto offered = [&] {
        QStringList names;
        for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
            names << completer->completionModel()->index(row, 0).data().toString();
        return names;
    };

    const int lines = edit_->LineCount();
    PutCaret(9); // a new line before "§POS Stop"
    QTest::keyClick(edit_, Qt::Key_Return);
    PutCaret(9);
    edit_->textCursor().insertText(QStringLiteral("\u00A7POS Climb"));
    PutCaret(9, 10);
    Type(QStringLiteral(" ?="));
    EXPECT_FALSE(popup->isVisible()); // not yet after "?= "
    Type(QStringLiteral(" "));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(offered(), (QStringList{"Forest", "Cave #x", "Cavern"}));
    Type(QStringLiteral("Ca"));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(offered(), (QStringList{"Cave #x", "Cavern"}));
    // The list never types by itself: the line holds only what was typed.
    EXPECT_EQ(edit_->Line(9), "\xA7POS Climb ?= Ca");

    popup->setCurrentIndex(completer->completionModel()->index(1, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(edit_->Line(9), "\xA7POS Climb ?= Cavern");
    EXPECT_EQ(CaretColumn(), 20);
    EXPECT_EQ(edit_->LineCount(), lines + 1); // Enter chose; it broke no line

    main_->FollowLink1->trigger();
    EXPECT_EQ(CaretLine(), 8);
}

TEST_F(LinkNavigationTest, TheListStaysAwayFromOtherTyping) {
    QCompleter* const completer = main_->findChild<QCompleter*>();
    ASSERT_NE(completer, nullptr);
    PutCaret(5, 6); // "Trees." is no option line
    Type(QStringLiteral(" ?= C"));
    EXPECT_FALSE(completer->popup()->isVisible());
    PutCaret(1, 10); // the description of an option line
    Type(QStringLiteral("C"));
    EXPECT_FALSE(completer->popup()->isVisible());
    PutCaret(3, 21); // after "Swamp", which no marker starts with
    Type(QStringLiteral("y"));
    EXPECT_FALSE(completer->popup()->isVisible());
    QTest::keyClick(edit_, Qt::Key_Return); // a plain line break, as always
    EXPECT_EQ(edit_->Line(3), "\xA7POS Nowhere ?= Swampy");
    EXPECT_EQ(edit_->Line(4), "");
}

} // namespace
} // namespace qor::test
