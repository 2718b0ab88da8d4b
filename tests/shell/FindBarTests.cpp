// Find and replace in the bar under the story: what the count says, where Enter
// and Shift+Enter take the selection, the options, Replace and Replace All with
// their undo step and colours, and marks that leave the story untouched.
#include "LayoutCheck.h"
#include "MainWindowFixture.h"
#include "PanelProbes.h"
#include "panels/FindBar.h"
#include "storycontrol/TextMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <string>
#include <vector>

namespace qor::test {
namespace {

// Every test starts from the same coloured story in a visible window, with an empty undo history
// and the focus in the text. The helpers then act through the menu items, fields and keys, and
// read back places as line, column and length, so that selections and marks can be compared with
// the places listed in AllCats.
class FindBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        ShowText(FindBarStory);
        EditorRTF->Highlight();
        // Comes after the text and its colours are set, so that tests can take any available undo
        // step as one made by the find bar.
        edit_->ClearUndo();
        edit_->setFocus();
        bar_ = main_->FindBar1;
        ASSERT_NE(bar_, nullptr);
    }

    // Opens the bar and types the pattern, as the user does.
    void Search(const QString& pattern, bool replace = false) {
        (replace ? main_->Replace1 : main_->Find1)->trigger();
        // Opening the bar can fill the field with the selected text, which must go before the
        // pattern is typed.
        bar_->FindEdit->clear();
        QTest::keyClicks(bar_->FindEdit, pattern);
        // Searches at once instead of waiting for the pause, so the checks after Search see the
        // finished count and marks.
        bar_->RefreshNow(); // the pause after typing
    }
    // The qualification is needed: inside the class the plain name means this member, which would
    // hide the free function that takes the editor.
    void PutCaret(int line, int column) { test::PutCaret(*edit_, line, column); }
    void Press(QWidget* field, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(field, Qt::Key_Return, modifiers);
    }
    TPlace Selection() const { return SelectionPlace(*edit_); }
    std::vector<TPlace> Marked() const { return SearchMarkPlaces(*edit_->document()); }
    QString Count() const { return bar_->CountLabel->text(); }
    // Edit > Undo acts on the focused control: the user clicks into the story first.
    void UndoInStory() {
        edit_->setFocus();
        // Lets the change of focus take effect before the menu item looks for the control to act
        // on.
        QCoreApplication::processEvents();
        main_->Undo1->trigger();
    }
    // One entry for each position in the text, so comparing two results reveals a colour that
    // changed anywhere.
    std::vector<TFont> Fonts() const {
        std::vector<TFont> fonts;
        for (std::size_t i = 0; i < edit_->Text().size(); ++i)
            fonts.push_back(edit_->FontAt(i));
        return fonts;
    }

    TFindBar* bar_ = nullptr;
};

// The bar and the story share the window's centre: the story still takes the
// keys when the window first shows.
class FindBarPlacementTest : public MainWindowTest {};

// Uses the plain window fixture because FindBarTest sets the focus to the story itself, which
// would hide a wrong focus at the start.
TEST_F(FindBarPlacementTest, TheStoryHasTheFocusWhenTheWindowFirstShows) {
    ASSERT_TRUE(ShowWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit_);
    EXPECT_TRUE(main_->FindBar1->isHidden());
}

TEST_F(FindBarTest, FindOpensTheBarUnderTheStoryAndMarksEveryMatch) {
    QTest::keyClick(edit_, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar_->isVisible());
    EXPECT_FALSE(bar_->ReplaceEdit->isVisible());
    EXPECT_TRUE(bar_->FindEdit->hasFocus());
    // Both rectangles are relative to the same parent, so they can be compared directly.
    EXPECT_GE(bar_->geometry().top(), edit_->geometry().bottom()); // under the text
    EXPECT_EQ(Count(), "");

    QTest::keyClicks(bar_->FindEdit, "cat");
    // The search waits for typing to pause.
    WaitFor([&] { return Marked() == AllCats; });
    EXPECT_EQ(Marked(), AllCats);
    EXPECT_EQ(Count(), "7 matches");
    EXPECT_TRUE(bar_->FindEdit->hasFocus());
}

TEST_F(FindBarTest, FindNextAndFindPreviousStepThroughTheMatches) {
    Search("cat");
    PutCaret(4, 0);
    main_->FindNext1->trigger();
    EXPECT_EQ(Selection(), (TPlace{4, 7, 3}));
    EXPECT_EQ(Count(), "2 of 7");
    main_->FindNext1->trigger();
    EXPECT_EQ(Selection(), AllCats[2]);
    main_->FindPrevious1->trigger();
    main_->FindPrevious1->trigger();
    EXPECT_EQ(Selection(), AllCats[0]);
}

TEST_F(FindBarTest, MarkingIsNoEditNoUndoStepAndKeepsTheColours) {
    const std::vector<TFont> fonts = Fonts();
    ASSERT_TRUE(IsColoured(FindBarStory.find("$$Cat")));
    // Counts the document's own reports of an edit, which would betray a change even if the text
    // came out the same.
    QSignalSpy edits(&edit_->StoryDocument(), &TStoryTextDocument::edited);
    Search("cat");
    Press(bar_->FindEdit);
    Search("a");

    // The marks are layout formats: a highlight over the colours.
    const QTextBlock markerLine = edit_->document()->findBlockByNumber(6);
    // Asking for the block's rectangle makes sure that the line has been laid out before the
    // formats of its layout are read.
    edit_->document()->documentLayout()->blockBoundingRect(markerLine);
    bool highlighted = false;
    // A range covers start up to, but not including, start + length. In "$$Cat" the "a" is at
    // column 3, so a range that starts at 3 with length 1 counts and one that ends at 3 does not.
    for (const auto& range : markerLine.layout()->formats())
        if (range.start <= 3 && range.start + range.length > 3 &&
            range.format.hasProperty(QTextFormat::BackgroundBrush))
            highlighted = true; // the "a" of "$$Cat"
    EXPECT_TRUE(highlighted);

    EXPECT_EQ(edits.count(), 0);
    EXPECT_FALSE(edit_->document()->isUndoAvailable());
    EXPECT_FALSE(MainForm->Session.FileModified);
    EXPECT_EQ(edit_->Text(), FindBarStory);
    EXPECT_TRUE(Fonts() == fonts);

    // Escape closes the bar, takes the marks away and gives the story the focus.
    QTest::keyClick(bar_->FindEdit, Qt::Key_Escape);
    EXPECT_FALSE(bar_->isVisible());
    EXPECT_TRUE(Marked().empty());
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_TRUE(Fonts() == fonts);
    EXPECT_EQ(edits.count(), 0);
}

TEST_F(FindBarTest, MarksFollowTheStoryWhileItIsEdited) {
    Search("cat");
    PutCaret(2, 0);
    QTest::keyClicks(edit_, "A cat! ");
    WaitFor([&] { return Count() == QString("8 matches"); });
    EXPECT_EQ(Count(), QString("8 matches"));
    // In "A cat! " the word starts at column 2, so the typed match comes first in the list and
    // raises the count from seven to eight.
    EXPECT_EQ(Marked()[0], (TPlace{2, 2, 3}));

    // An opened story replaces the whole text: the marks are those of the new one.
    ShowText("<BODY>\r\ncat\r\n<END>\r\n");
    WaitFor([&] { return Count() == QString("1 match"); });
    EXPECT_EQ(Count(), QString("1 match"));
    EXPECT_EQ(Marked(), (std::vector<TPlace>{{1, 0, 3}}));
}

TEST_F(FindBarTest, ReplaceSelectsAMatchThenReplacesItAndGoesOn) {
    Search("cat", true);
    EXPECT_TRUE(bar_->ReplaceEdit->isVisible());
    bar_->ReplaceEdit->setText("dog");
    PutCaret(4, 0);
    bar_->ReplaceButton->click(); // the selection is no match yet: it goes to one
    // The first click must not change the text: it replaces only what is already selected as a
    // match, so the user sees what will be replaced.
    EXPECT_EQ(edit_->Text(), FindBarStory);
    EXPECT_EQ(Selection(), AllCats[1]);

    QTest::keyClick(bar_->ReplaceEdit, Qt::Key_Return); // Enter replaces
    EXPECT_EQ(edit_->Line(4), "// the dog remark");
    // "dog" is as long as "cat", so the next match is still at its old place. Six are left, and
    // the former third is now the second: "2 of 6".
    EXPECT_EQ(Selection(), AllCats[2]);
    EXPECT_EQ(Count(), "2 of 6");
    EXPECT_TRUE(MainForm->Session.FileModified);

    UndoInStory();
    EXPECT_EQ(edit_->Text(), FindBarStory);
}

TEST_F(FindBarTest, ReplaceAllIsOneUndoStepAndTheStoryIsColouredAsAfterAFullPass) {
    bar_->MatchCaseBox->setChecked(true);
    bar_->WholeWordBox->setChecked(true);
    Search("Cat", true);
    bar_->ReplaceEdit->setText("Dog");
    QSignalSpy edits(&edit_->StoryDocument(), &TStoryTextDocument::edited);
    bar_->ReplaceAllButton->click();

    EXPECT_EQ(edit_->Line(5), "\xA7POS Go on ?= Dog");
    EXPECT_EQ(edit_->Line(6), "$$Dog");
    EXPECT_EQ(edit_->Line(7), "Cats and a CAT and concat.");
    // Two replacements but one report: Replace All makes a single edit, which is also why one undo
    // takes back both.
    EXPECT_EQ(edits.count(), 1);
    EXPECT_TRUE(MainForm->Session.FileModified);
    EXPECT_EQ(Count(), "No matches");
    EXPECT_EQ(main_->statusBar()->currentMessage(), "Replaced 2 matches.");
    EXPECT_EQ(EditorRTF->GetMarkers(), (std::vector<std::string>{"Start", "Dog"}));
    const std::vector<TFont> coloured = Fonts();
    // A full colouring pass must change nothing, which shows that the colours set after the
    // replacement were already complete.
    EditorRTF->Highlight();
    EXPECT_TRUE(Fonts() == coloured);
    EXPECT_TRUE(IsColoured(edit_->Text().find("$$Dog")));

    UndoInStory();
    EXPECT_EQ(edit_->Text(), FindBarStory);
    EXPECT_FALSE(edit_->document()->isUndoAvailable());
}

TEST_F(FindBarTest, RegularExpressionReplacementsUseCaptures) {
    bar_->RegularExpressionBox->setChecked(true);
    Search("(\\w+) and (\\w+)", true);
    bar_->ReplaceEdit->setText("\\2 and \\1\\\\");
    bar_->ReplaceAllButton->click();
    // The first match is "Cats and a", which turns into "a and Cats\"; the search goes on behind
    // it and finds "CAT and concat". The doubled backslash in the replacement stands for a single
    // one.
    EXPECT_EQ(edit_->Line(7), "a and Cats\\ concat and CAT\\.");

    // One match replaced on its own takes its captures too.
    Search("^\\$\\$(\\w+)$", true);
    bar_->ReplaceEdit->setText("$$\\1Two");
    PutCaret(6, 0);
    bar_->ReplaceButton->click();
    bar_->ReplaceButton->click();
    EXPECT_EQ(edit_->Line(6), "$$CatTwo");
    EXPECT_EQ(edit_->Line(1), "$$Start");
}

TEST_F(FindBarTest, AReplacementTheStoryCannotHoldReplacesNothingAndIsNamed) {
    Search("mat", true);
    bar_->ReplaceEdit->setText(QString::fromUtf8("m\u2192t"));
    for (QPushButton* button : {bar_->ReplaceAllButton, bar_->ReplaceButton}) {
        // Cleared for each button, so the second has to give the message itself.
        main_->statusBar()->clearMessage();
        button->click();
        EXPECT_EQ(edit_->Text(), FindBarStory);
        EXPECT_FALSE(MainForm->Session.FileModified);
        EXPECT_TRUE(main_->statusBar()->currentMessage().contains(QString::fromUtf8("\u2192")));
    }
}

TEST_F(FindBarTest, ALargeStoryMarksTheFirstMatchesAndStillReachesAllOfThem) {
    // One match in each line and 50 more than the bar marks, so a match's number in the story is
    // also its line number.
    const int lines = static_cast<int>(TFindBar::MatchLimit) + 50;
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "ab\r\n";
    ShowText(text);
    edit_->ClearUndo();
    Search("ab", true);
    EXPECT_EQ(bar_->Matches().size(), TFindBar::MatchLimit);
    EXPECT_EQ(Count(), QString("%1+ matches").arg(TFindBar::MatchLimit));

    // Past the marked ones, Enter still finds the next.
    PutCaret(static_cast<int>(TFindBar::MatchLimit) - 1, 0);
    Press(bar_->FindEdit);
    // A match that starts right at the caret counts as the next one. This is the last marked
    // match; the second Enter has to find one that is not in the list of marks.
    EXPECT_EQ(Selection(), (TPlace{static_cast<int>(TFindBar::MatchLimit) - 1, 0, 2}));
    Press(bar_->FindEdit);
    EXPECT_EQ(Selection(), (TPlace{static_cast<int>(TFindBar::MatchLimit), 0, 2}));

    bar_->ReplaceEdit->setText("c");
    bar_->ReplaceAllButton->click();
    // Replace All has to search the whole story, not just the marked matches, or the last 50 lines
    // would keep their "ab".
    EXPECT_EQ(edit_->Text().find("ab"), std::string::npos);
    EXPECT_EQ(main_->statusBar()->currentMessage(), QString("Replaced %1 matches.").arg(lines));
    UndoInStory();
    // EXPECT_TRUE on the comparison keeps a failure from printing both long texts.
    EXPECT_TRUE(edit_->Text() == text);
}

TEST_F(FindBarTest, MenuItemsFollowASeparatorAndTheSelectionFillsTheField) {
    const QList<QAction*> items = main_->Search1->actions();
    const qsizetype find = items.indexOf(main_->Find1);
    // indexOf gives -1 for a missing item, and the lines below index find - 1, so the test must
    // stop here unless there is an item before Find.
    ASSERT_GT(find, 0);
    EXPECT_TRUE(items[find - 1]->isSeparator());
    EXPECT_EQ(items.mid(find, 4), (QList<QAction*>{main_->Find1, main_->Replace1, main_->FindNext1,
                                                   main_->FindPrevious1}));
    EXPECT_EQ(main_->Find1->text(), "&Find...");
    EXPECT_EQ(main_->Replace1->text(), "&Replace...");
    EXPECT_EQ(main_->Find1->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(main_->Replace1->shortcut(), QKeySequence("Ctrl+H"));

    QTextCursor said(edit_->document()->findBlockByNumber(2));
    said.setPosition(said.position() + 9);
    said.setPosition(said.position() + 4, QTextCursor::KeepAnchor);
    edit_->setTextCursor(said);
    QTest::keyClick(edit_, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(bar_->FindEdit->text(), "said");
    // The filled text is selected as well, so typing at once replaces it with another pattern.
    EXPECT_EQ(bar_->FindEdit->selectedText(), "said");
    EXPECT_TRUE(bar_->ReplaceEdit->isVisible());
    EXPECT_EQ(Count(), "1 of 1");

    // At the window's first size nothing of the bar is cut off.
    main_->resize(696, 480);
    // The new size reaches the bar's layout through events, which must be handled before the
    // controls are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(ClippedControls(*bar_), std::vector<std::string>{});
}

} // namespace
} // namespace qor::test
