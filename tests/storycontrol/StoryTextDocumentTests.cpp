// The document side of the story control on a bare QTextDocument, no view: edits
// made with a QTextCursor and through the line list keep the byte copy, the fonts,
// the change accounting, the change event and the undo steps in line with it.
#include "core/Font.h"
#include "storycontrol/LongLines.h"
#include "storycontrol/StoryTextDocument.h"
#include "widgets/FontConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

const TFont Red = MakeFont("Arial", 12, fsBold, clRed);

class StoryTextDocumentTest : public ::testing::Test {
protected:
    StoryTextDocumentTest() : story(&doc), edits(&story, &TStoryTextDocument::edited) {}

    // A cursor over [from, to) of the Qt document.
    QTextCursor Select(int from, int to) {
        QTextCursor cursor(&doc);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        return cursor;
    }

    // The colour a block's layout draws at a column; the base font's where no
    // format covers it.
    TColor DrawnAt(const QTextBlock& block, int column) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length)
                return FromCharFormat(range.format).Color;
        return story.BaseFont().Color;
    }

    QTextDocument doc;
    TStoryTextDocument story;
    QSignalSpy edits;
};

TEST_F(StoryTextDocumentTest, CursorEditsReachTheBytesFontsAndChangeAccount) {
    story.SetText("abc\r\ndef");
    story.ApplyFontRuns({Red}, {{5, 3, 0}}); // "def"
    story.ResetTextChange();
    ASSERT_EQ(story.FontAt(5), Red);

    // After the "e" (document position 6, Text() offset 7): a break and "X".
    Select(6, 6).insertText("\nX");
    EXPECT_EQ(story.Text(), "abc\r\nde\r\nXf\r\n");
    EXPECT_EQ(story.LineCount(), 3);
    EXPECT_EQ(story.Line(2), "Xf");
    EXPECT_EQ(story.FontAt(7), Red) << "typed text takes its left neighbour's font";
    EXPECT_EQ(story.FontAt(9), Red);
    EXPECT_EQ(story.FontAt(0), story.BaseFont());
    const TTextChange change = story.TextChange();
    ASSERT_TRUE(change.Known);
    EXPECT_EQ(change.Offset, 7u);
    EXPECT_EQ(change.Removed, 0u);
    EXPECT_EQ(change.Added, 3u);

    // A selection across the break taken out.
    Select(1, 5).removeSelectedText(); // "bc\nd"
    EXPECT_EQ(story.Text(), "ae\r\nXf\r\n");
    EXPECT_EQ(story.FontAt(1), Red);
    EXPECT_EQ(story.ToDocumentPosition(4), 3);
    EXPECT_EQ(story.ToTextOffset(3), 4u);
    EXPECT_EQ(edits.count(), 2);
}

// A line too long to lay out with formats (pasted by accident) keeps its fonts
// but is drawn without them and without marks; the lines around it draw theirs,
// and once it is short enough again, so does it.
TEST_F(StoryTextDocumentTest, ALineOverTheLongLineLimitIsDrawnWithoutFormats) {
    const std::string longLine(static_cast<std::size_t>(LongLineLimit) + 1, 'x');
    const std::string text = "ab\r\n" + longLine + "\r\ncd";
    story.SetText(text);
    story.ApplyFontRuns({Red}, {{0, text.size(), 0}});
    const QTextBlock middle = doc.begin().next();
    story.SetBlockMarks(middle, TMarkLayer::Spelling, {{0, 3}});
    const auto layOut = [this] {
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            doc.documentLayout()->blockBoundingRect(block);
    };
    layOut();
    EXPECT_EQ(DrawnAt(doc.begin(), 0), Red.Color);
    EXPECT_TRUE(middle.layout()->formats().isEmpty());
    EXPECT_EQ(DrawnAt(middle.next(), 1), Red.Color);
    EXPECT_EQ(story.FontAt(4 + 100), Red);

    Select(middle.position(), middle.position() + 1).removeSelectedText();
    layOut();
    EXPECT_EQ(DrawnAt(middle, 0), Red.Color);
    EXPECT_EQ(DrawnAt(middle, LongLineLimit - 1), Red.Color);
}

TEST_F(StoryTextDocumentTest, ChangeEventForEditsButNotForTextFontsOrLooks) {
    story.SetText("one\r\ntwo\r\n");
    story.ApplyFontRuns({Red}, {{0, 3, 0}});
    story.SetFont(5, 8, Red);
    story.SetBaseFont(Red);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(doc.availableUndoSteps(), 0) << "neither the text nor fonts are undo steps";
    EXPECT_FALSE(doc.isModified());

    Select(0, 0).insertText("x");
    EXPECT_EQ(edits.count(), 1);
    story.InsertLine(2, "three");
    story.DeleteLine(0);
    EXPECT_EQ(edits.count(), 3);
    EXPECT_TRUE(story.ReplaceLines(0, 1, {"a", "b"}));
    EXPECT_EQ(edits.count(), 6) << "one event for each line deleted and inserted";
    EXPECT_EQ(story.Text(), "a\r\nb\r\nthree\r\n");
    EXPECT_FALSE(story.ReplaceLines(2, 1, {"c"})) << "the last line goes line by line";
}

TEST_F(StoryTextDocumentTest, EditGroupsUndoAsOneStep) {
    story.SetText("a\r\nb\r\n");
    story.BeginEditGroup();
    story.InsertLine(0, "header");
    story.BeginEditGroup(); // nested groups join the outer one
    story.DeleteLine(2);
    story.EndEditGroup();
    story.InsertLine(2, "c");
    story.EndEditGroup();
    story.InsertLine(3, "d"); // a step of its own
    ASSERT_EQ(story.Text(), "header\r\na\r\nc\r\nd\r\n");

    doc.undo();
    EXPECT_EQ(story.Text(), "header\r\na\r\nc\r\n");
    doc.undo();
    EXPECT_EQ(story.Text(), "a\r\nb\r\n");
    doc.redo();
    EXPECT_EQ(story.Text(), "header\r\na\r\nc\r\n");

    story.ClearUndo();
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isRedoAvailable());
}

TEST_F(StoryTextDocumentTest, WholeTextSplitsEveryBreakAlsoWherePiecesMeet) {
    // The text goes into the document in pieces of 1 MiB; breaks at the seam stay
    // one break each.
    const std::size_t seam = std::size_t{1} << 20;
    struct Case {
        const char* what;
        std::string breaks; // placed to end exactly at or just past the seam
        std::size_t lines;
    };
    const Case cases[] = {
        {"CR LF across the seam", "\r\n", 2},
        {"a lone CR before the seam, CR LF after it", "\r\r\n", 3},
        {"LF at the seam", "\n", 2},
        {"CR at the seam", "\r", 2},
    };
    for (const Case& c : cases) {
        std::string text(seam - 1, 'a');
        text += c.breaks + "z";
        story.SetText(text);
        EXPECT_EQ(story.LineCount(), static_cast<int>(c.lines)) << c.what;
        EXPECT_EQ(doc.blockCount(), static_cast<int>(c.lines)) << c.what;
        EXPECT_EQ(story.Line(static_cast<int>(c.lines) - 1), "z") << c.what;
        EXPECT_EQ(story.Text().size(), seam - 1 + 2 * c.lines + 1) << c.what;
    }
    EXPECT_EQ(edits.count(), 0);
}

TEST_F(StoryTextDocumentTest, BlocksGetTheirFormatsWhenTheyAreLaidOut) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\r\n";
    story.SetText(text);
    // Every line red from its second character on.
    std::vector<TFontRun> runs;
    for (std::size_t line = 0; line < 200; ++line)
        runs.push_back({line * 6 + 1, 3, 0});
    story.ApplyFontRuns({Red}, runs);

    const QTextBlock block = doc.findBlockByNumber(150);
    EXPECT_TRUE(block.layout()->formats().isEmpty()) << "no line is laid out yet";
    doc.documentLayout()->blockBoundingRect(block);
    ASSERT_NE(story.BaseFont().Color, clRed);
    EXPECT_EQ(DrawnAt(block, 0), story.BaseFont().Color);
    EXPECT_EQ(DrawnAt(block, 1), clRed);
    EXPECT_TRUE(doc.findBlockByNumber(151).layout()->formats().isEmpty());

    // A recolour reaches a line laid out before once it is laid out again.
    story.ApplyFontRuns({Red}, {});
    doc.documentLayout()->blockBoundingRect(block);
    EXPECT_EQ(DrawnAt(block, 1), story.BaseFont().Color);
    EXPECT_EQ(doc.availableUndoSteps(), 0);
    EXPECT_EQ(edits.count(), 0);
}

} // namespace
} // namespace qor
