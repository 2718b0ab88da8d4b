/*
 * Checks that TKeywordRTFExt puts keyword occurrences in the keyword font and all other characters
 * back in the control's base font. The tests load a MemoryRichEdit, set the keywords and font on
 * the extension, call Highlight and read the result through FontAt. They also pin the starting
 * state, the empty list that leaves fonts and selection alone, and what a run does to the caret,
 * text and change event.
 */
#include "core/MemoryRichEdit.h"
#include "core/RTFExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qor {
namespace {

TFont Named(const char* name, TColor color) {
    TFont font;
    font.Name = name;
    font.Color = color;
    return font;
}

struct KeywordCase {
    std::vector<std::string> keywords;
    std::string text;                   // loaded through SetText
    std::vector<std::size_t> keywordAt; // offsets expected in the keyword font
};

TEST(KeywordHighlight, ColoursEachKeywordLeftToRightWithoutOverlaps) {
    // Offsets count CR and LF as one each, so the x in "ab\r\nx" sits at 4. After a match the
    // search goes on behind it: "aa" in "aaa" takes 0 and 1, and the single a left over stays
    // plain. An empty keyword matches nothing, and case matters.
    const std::vector<KeywordCase> cases = {
        {{"ab", "cd"}, "ab cd ab", {0, 1, 3, 4, 6, 7}},
        {{"ab"}, "aabb", {1, 2}},
        {{"aa"}, "aaa", {0, 1}},
        {{"x"}, "ab\r\nx", {4}},
        {{"", "b"}, "abc", {1}},
        {{"AB"}, "ab AB", {3, 4}},
        {{"ab", "b"}, "abb", {0, 1, 2}},
        {{"b\r\nx"}, "ab\nx", {1, 2, 3, 4}}, // the one string is searched, breaks included
        {{"zz"}, "abc", {}},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " " + testing::PrintToString(c.keywords));
        MemoryRichEdit edit(Named("Base", clBlack));
        edit.SetText(c.text);
        // Old colouring must give way to the base font.
        edit.SetSelStart(0);
        // The selection covers the closing line break too, so every offset starts in the wrong
        // font.
        edit.SetSelLength(edit.Text().size());
        edit.SetSelFont(Named("Old", clRed));

        TKeywordRTFExt ext(edit);
        ext.Keywords = c.keywords;
        ext.KeywordFont = Named("Keyword", clBlue);
        ext.Highlight();

        for (std::size_t i = 0; i < edit.Text().size(); ++i) {
            const bool keyword =
                std::find(c.keywordAt.begin(), c.keywordAt.end(), i) != c.keywordAt.end();
            EXPECT_EQ(edit.FontAt(i).Name, keyword ? "Keyword" : "Base") << "offset " << i;
        }
    }
}

TEST(KeywordHighlight, StartsWithTheControlFontAndNoKeywords) {
    MemoryRichEdit edit(Named("Base", clLime));
    TKeywordRTFExt ext(edit);
    EXPECT_TRUE(ext.Keywords.empty());
    EXPECT_EQ(ext.KeywordFont, Named("Base", clLime));
    EXPECT_EQ(&ext.RichEdit, &edit);
}

TEST(KeywordHighlight, EmptyListTouchesNothing) {
    MemoryRichEdit edit(Named("Base", clBlack));
    edit.SetText("ab ab");
    edit.SetSelStart(1);
    edit.SetSelLength(2);
    edit.SetSelFont(Named("Old", clRed));

    TKeywordRTFExt ext(edit);
    ext.Highlight();

    EXPECT_EQ(edit.SelStart(), 1u);
    EXPECT_EQ(edit.SelLength(), 2u);
    EXPECT_EQ(edit.FontAt(0).Name, "Base");
    EXPECT_EQ(edit.FontAt(1).Name, "Old");
    EXPECT_EQ(edit.FontAt(2).Name, "Old");
}

TEST(KeywordHighlight, LeavesTheCaretWithNothingSelectedAndRaisesNoChange) {
    MemoryRichEdit edit(Named("Base", clBlack));
    edit.SetText("ab cd ab");
    edit.SetSelStart(3);
    edit.SetSelLength(4);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };

    TKeywordRTFExt ext(edit);
    ext.Keywords = {"ab"};
    ext.Highlight();

    // The selection from 3 to 7 collapses to its start. The CR LF in the expected text comes from
    // SetText, not from Highlight.
    EXPECT_EQ(edit.SelStart(), 3u);
    EXPECT_EQ(edit.SelLength(), 0u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit.Text(), "ab cd ab\r\n");
}

} // namespace
} // namespace qor
