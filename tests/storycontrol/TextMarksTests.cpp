// Marks over the story (search matches, problems, misspelt words) are layout
// formats only: the colours stay, and the document, its undo history and its
// change event never see them.
#include "core/Font.h"
#include "storycontrol/StoryTextDocument.h"
#include "widgets/FontConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qor {
namespace {

const TFont Red = MakeFont("Arial", 12, fsBold, clRed);

class TextMarksTest : public ::testing::Test {
protected:
    TextMarksTest() : story(&doc), edits(&story, &TStoryTextDocument::edited) {
        story.SetText("one two\r\nthree four\r\nfive");
        story.ApplyFontRuns({Red}, {{0, 3, 0}}); // "one"
        story.ResetTextChange();
    }

    // The block's layout formats, as drawn.
    QList<QTextLayout::FormatRange> Drawn(int blockNumber) {
        const QTextBlock block = doc.findBlockByNumber(blockNumber);
        doc.documentLayout()->blockBoundingRect(block); // the view asks before drawing
        return block.layout()->formats();
    }

    // The stretches of a block drawn with a wavy underline.
    std::vector<std::pair<int, int>> Wavy(int blockNumber) {
        std::vector<std::pair<int, int>> found;
        for (const auto& range : Drawn(blockNumber))
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                found.emplace_back(range.start, range.length);
        return found;
    }

    QTextDocument doc;
    TStoryTextDocument story;
    QSignalSpy edits;
};

TEST_F(TextMarksTest, LayerRangesAreSplitOverTheirBlocksAndReplacedAsAWhole) {
    // "two" in block 0, and a range from "four" over the break into "fiv".
    story.SetMarks(TMarkLayer::Problem, {{4, 3}, {14, 8}});
    EXPECT_EQ(Wavy(0), (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(Wavy(1), (std::vector<std::pair<int, int>>{{6, 4}}));
    EXPECT_EQ(Wavy(2), (std::vector<std::pair<int, int>>{{0, 3}}));

    story.SetMarks(TMarkLayer::Problem, {{8, 5}}); // "three"
    EXPECT_TRUE(Wavy(0).empty());
    EXPECT_EQ(Wavy(1), (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_TRUE(Wavy(2).empty());

    story.SetMarks(TMarkLayer::Problem, {});
    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE(Wavy(block).empty()) << block;
}

TEST_F(TextMarksTest, LayersAreIndependentAndTheColoursStay) {
    story.SetMarks(TMarkLayer::Search, {{0, 3}});
    story.SetBlockMarks(doc.firstBlock(), TMarkLayer::Spelling, {{4, 3}});
    story.SetMarks(TMarkLayer::Problem, {});

    bool redKept = false, highlighted = false;
    for (const auto& range : Drawn(0)) {
        if (range.start == 0 && range.format.hasProperty(QTextFormat::ForegroundBrush))
            redKept = FromCharFormat(range.format).Color == Red.Color;
        if (range.start == 0 && range.format.hasProperty(QTextFormat::BackgroundBrush))
            highlighted = true;
    }
    EXPECT_TRUE(redKept);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(Wavy(0), (std::vector<std::pair<int, int>>{{4, 3}}));

    story.SetMarks(TMarkLayer::Search, {});
    EXPECT_EQ(Wavy(0), (std::vector<std::pair<int, int>>{{4, 3}})); // spelling stays
}

TEST_F(TextMarksTest, MarksAreNoEditUndoStepOrModification) {
    const std::string before = story.Text();
    story.SetMarks(TMarkLayer::Search, {{0, 7}, {8, 5}});
    story.SetBlockMarks(doc.lastBlock(), TMarkLayer::Spelling, {{0, 4}});
    Drawn(0);
    Drawn(2);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(story.TextChange().IsEmpty());
    EXPECT_EQ(story.Text(), before);
}

} // namespace
} // namespace qor
