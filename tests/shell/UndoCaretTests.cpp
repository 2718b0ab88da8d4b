// Undo leaves the caret at the edit it takes back, far down a story as well, and
// the underlines of the text it brings back return with it.
#include "MainWindowFixture.h"
#include "core/QOREditorRTF.h"
#include "panels/FindBar.h"
#include "panels/SpellChecker.h"
#include "shell/SpellingMenu.h"
#include "spelling/Speller.h"
#include "storycontrol/TextMarks.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <string>

namespace qor::test {
namespace {

constexpr int FillerLines = 60;
constexpr int WordLine = FillerLines + 1; // "<BODY>" is line 0

std::string StoryWithAWordFarDown(const std::string& sentence) {
    std::string story = "<BODY>\r\n";
    for (int i = 0; i < FillerLines; ++i)
        story += "the old man\r\n";
    story += sentence + "\r\n";
    for (int i = 0; i < FillerLines; ++i)
        story += "the old man\r\n";
    return story + "<END>\r\n";
}

class UndoCaretTest : public MainWindowTest {
protected:
    // The base SetUp comes first because it provides main_. A failed assertion here keeps the test
    // body from running, so the tests use spelling_ without checking it; the window owns the
    // object.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        spelling_ = main_->findChild<TSpellingMenu*>();
        ASSERT_NE(spelling_, nullptr);
    }
    // The caret at the story's start, the view at its top, the story focused.
    void CaretToStart() {
        edit_->setTextCursor(QTextCursor(edit_->document()));
        edit_->setFocus();
    }
    // Mark positions count from the start of the block, so they index its own text directly.
    QStringList Underlined(int line) const {
        const QTextBlock block = edit_->document()->findBlockByNumber(line);
        QStringList words;
        for (const TMarkRange& mark : BlockMarks(block, TMarkLayer::Spelling))
            words << block.text().mid(mark.Position, mark.Length);
        return words;
    }
    void Undo() {
        edit_->setFocus();
        main_->Undo1->trigger();
    }

    TSpellingMenu* spelling_ = nullptr;
};

TEST_F(UndoCaretTest, UndoOfASpellingFixPutsTheCaretThereAndTheUnderlineBack) {
    // A fixture dictionary and a word file in the test's folder make the result independent of the
    // dictionaries installed.
    spelling_->Checker().SetSpeller(
        OpenSpeller(QOR_FIXTURES_DIR "/spelling/test_XX", folder_.PathBytes("QOREditor.dic")));
    ShowText(StoryWithAWordFarDown("the old man said helo"));
    EditorRTF->Highlight(); // spelling checks what the colouring calls prose
    // Runs the check at once, so the next line can compare without waiting.
    spelling_->Checker().CheckPending();
    ASSERT_EQ(Underlined(WordLine), QStringList{"helo"});

    const std::size_t word = edit_->Text().find("helo");
    CaretToStart();
    // The range is half open. "helo" starts at 8 + 60 * 13 + 17 = 805, so {805, 809} covers its
    // four bytes.
    spelling_->Checker().ReplaceWord({word, word + 4}, "hello");
    ASSERT_EQ(edit_->Line(WordLine), "the old man said hello");

    Undo();
    EXPECT_EQ(edit_->Line(WordLine), "the old man said helo");
    EXPECT_EQ(edit_->textCursor().blockNumber(), WordLine);
    // No CheckPending here: the underline has to come back through the event loop, so the
    // comparison is retried for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(Underlined(WordLine), QStringList{"helo"}, 10000);
}

TEST_F(UndoCaretTest, UndoOfReplaceAllPutsTheCaretAtAReplacedPlace) {
    ShowText(StoryWithAWordFarDown("a lamp and another lamp"));
    CaretToStart();
    main_->Replace1->trigger();
    TFindBar* const bar = main_->FindBar1;
    bar->FindEdit->setText(QStringLiteral("lamp"));
    bar->ReplaceEdit->setText(QStringLiteral("torch"));
    bar->ReplaceAllButton->click();
    ASSERT_EQ(edit_->Line(WordLine), "a torch and another torch");
    bar->Close();

    // A single undo has to bring back both words. They share one line, so the line number is
    // enough to place the caret.
    Undo();
    EXPECT_EQ(edit_->Line(WordLine), "a lamp and another lamp");
    EXPECT_EQ(edit_->textCursor().blockNumber(), WordLine);
}

} // namespace
} // namespace qor::test
