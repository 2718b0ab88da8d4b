// The find bar on a bare story control: the options, the count, Enter and
// Shift+Enter through the matches, and an invalid pattern. Its menu items, Replace
// with its undo step and colours run through the main window in tests/shell.
#include "PanelProbes.h"
#include "WaitFor.h"
#include "core/QOREditorRTF.h"
#include "panels/FindBar.h"
#include "storycontrol/QtRichEdit.h"
#include "storycontrol/TextMarks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qor::test {
namespace {

class FindBarTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        edit_ = new TQtRichEdit(&window_);
        bar_ = new TFindBar(edit_, &window_);
        layout->addWidget(edit_);
        layout->addWidget(bar_);
        window_.resize(700, 500);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        edit_->SetText(FindBarStory);
        document_ = std::make_unique<TQOREditorRTF>(*edit_);
        document_->Highlight();
        edit_->setFocus();
    }

    // Opens the bar and types the pattern, as the user does.
    void Search(const QString& pattern) {
        bar_->ShowFind();
        bar_->FindEdit->clear();
        QTest::keyClicks(bar_->FindEdit, pattern);
        bar_->RefreshNow(); // the pause after typing
    }
    void PutCaret(int line, int column) { test::PutCaret(*edit_, line, column); }
    void Press(QWidget* field, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(field, Qt::Key_Return, modifiers);
    }
    TPlace Selection() const { return SelectionPlace(*edit_); }
    std::vector<TPlace> Marked() const { return SearchMarkPlaces(*edit_->document()); }
    QString Count() const { return bar_->CountLabel->text(); }

    QWidget window_;
    TQtRichEdit* edit_ = nullptr;
    TFindBar* bar_ = nullptr;
    std::unique_ptr<TQOREditorRTF> document_;
};

TEST_F(FindBarTest, EnterAndShiftEnterSelectTheNextAndPreviousMatchAndWrap) {
    Search("cat");
    PutCaret(4, 0);
    Press(bar_->FindEdit);
    EXPECT_EQ(Selection(), (TPlace{4, 7, 3}));
    EXPECT_EQ(Count(), "2 of 7");
    EXPECT_TRUE(bar_->FindEdit->hasFocus());
    for (const TPlace& expected : {AllCats[2], AllCats[3], AllCats[4], AllCats[5], AllCats[6]}) {
        Press(bar_->FindEdit);
        EXPECT_EQ(Selection(), expected);
    }
    EXPECT_EQ(Count(), "7 of 7");
    Press(bar_->FindEdit); // wraps to the first
    EXPECT_EQ(Selection(), AllCats[0]);
    EXPECT_EQ(Count(), "1 of 7");
    Press(bar_->FindEdit, Qt::ShiftModifier); // and back round to the last
    EXPECT_EQ(Selection(), AllCats[6]);
    Press(bar_->FindEdit, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), AllCats[5]);

    // The buttons and the bar's own commands do the same.
    bar_->PreviousButton->click();
    EXPECT_EQ(Selection(), AllCats[4]);
    bar_->FindNext();
    EXPECT_EQ(Selection(), AllCats[5]);
    bar_->FindPrevious();
    EXPECT_EQ(Selection(), AllCats[4]);

    // A caret moved elsewhere is no match: the count says how many there are.
    PutCaret(0, 0);
    EXPECT_EQ(Count(), "7 matches");
}

TEST_F(FindBarTest, OptionsNarrowTheMatches) {
    struct Case {
        const char* pattern;
        bool matchCase, wholeWord, regularExpression;
        std::vector<TPlace> expected;
    };
    const Case cases[] = {
        {"cat", true, false, false, {{3, 4, 3}, {4, 7, 3}, {7, 22, 3}}},
        // "$$Cat" counts as a word: "$" is no word character.
        {"cat", false, true, false, {{3, 4, 3}, {4, 7, 3}, {5, 14, 3}, {6, 2, 3}, {7, 11, 3}}},
        {"\\bC\\w+", true, false, true, {{5, 14, 3}, {6, 2, 3}, {7, 0, 4}, {7, 11, 3}}},
        {"^\\$\\$", false, false, true, {{1, 0, 2}, {6, 0, 2}}},
        // Without the regular expression option the pattern is plain text.
        {"c.t", false, false, false, {}},
        {"c.t", false, false, true, AllCats},
        {"\xA7POS", false, true, false, {{5, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        bar_->MatchCaseBox->setChecked(c.matchCase);
        bar_->WholeWordBox->setChecked(c.wholeWord);
        bar_->RegularExpressionBox->setChecked(c.regularExpression);
        Search(QString::fromLatin1(c.pattern));
        EXPECT_EQ(Marked(), c.expected);
        const std::size_t count = c.expected.size();
        EXPECT_EQ(Count(), count == 0   ? QString("No matches")
                           : count == 1 ? QString("1 match")
                                        : QString("%1 matches").arg(count));
    }
}

TEST_F(FindBarTest, AnInvalidRegularExpressionIsNamedAndFindsNothing) {
    bar_->RegularExpressionBox->setChecked(true);
    PutCaret(0, 0);
    Search("(cat");
    EXPECT_EQ(Count(), "Invalid regular expression");
    EXPECT_FALSE(bar_->CountLabel->toolTip().isEmpty()); // the reason
    EXPECT_TRUE(Marked().empty());
    Press(bar_->FindEdit);
    EXPECT_EQ(Selection(), (TPlace{0, 0, 0}));

    // Corrected, the matches come back.
    QTest::keyClick(bar_->FindEdit, Qt::Key_Home);
    QTest::keyClick(bar_->FindEdit, Qt::Key_Delete);
    bar_->RefreshNow();
    EXPECT_EQ(Marked(), AllCats);
    EXPECT_EQ(Count(), "7 matches");
}

} // namespace
} // namespace qor::test
