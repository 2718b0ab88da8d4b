#include "core/MemoryRichEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

std::vector<std::string> LinesOf(const MemoryRichEdit& edit) {
    std::vector<std::string> lines;
    for (int i = 0; i < edit.LineCount(); ++i)
        lines.push_back(edit.Line(i));
    return lines;
}

// The one string must always be the lines, each followed by CR LF.
void ExpectTextMatchesLines(const MemoryRichEdit& edit) {
    std::string joined;
    for (const std::string& line : LinesOf(edit))
        joined += line + "\r\n";
    EXPECT_EQ(edit.Text(), joined);
}

TFont Colored(TColor color) {
    TFont font;
    font.Name = "Arial";
    font.Color = color;
    return font;
}

struct SplitCase {
    std::string input;
    std::vector<std::string> lines;
};

TEST(MemoryRichEdit, SetTextSplitsAtCrLfAndCrLf) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {"\n\r", {"", ""}},
        {"x\n", {"x"}},
        {std::string("a\0b\xA7\xFF", 5), {std::string("a\0b\xA7\xFF", 5)}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        MemoryRichEdit edit;
        edit.SetText(c.input);
        EXPECT_EQ(LinesOf(edit), c.lines);
        ExpectTextMatchesLines(edit);
    }
}

TEST(MemoryRichEdit, LineOutsideTheListReadsEmpty) {
    MemoryRichEdit edit;
    edit.SetText("a\r\nb");
    EXPECT_EQ(edit.Line(2), "");
    EXPECT_EQ(edit.Line(-1), "");
    EXPECT_EQ(edit.Line(1), "b");
}

TEST(MemoryRichEdit, LineListEditsKeepTheTextInStep) {
    MemoryRichEdit edit;
    int changes = 0;
    edit.OnChange = [&] { ++changes; };

    edit.SetText("one\r\nthree");
    EXPECT_EQ(changes, 0);

    edit.InsertLine(1, "two");
    edit.InsertLine(3, "four"); // index == count appends
    edit.InsertLine(0, "");     // an empty text is one empty line
    EXPECT_EQ(LinesOf(edit), (std::vector<std::string>{"", "one", "two", "three", "four"}));
    EXPECT_EQ(changes, 3);
    ExpectTextMatchesLines(edit);

    edit.InsertLine(2, "x\ny\r\nz\r\n"); // several lines, one change event
    EXPECT_EQ(LinesOf(edit),
              (std::vector<std::string>{"", "one", "x", "y", "z", "two", "three", "four"}));
    EXPECT_EQ(changes, 4);

    edit.DeleteLine(0);
    edit.DeleteLine(6);
    EXPECT_EQ(LinesOf(edit), (std::vector<std::string>{"one", "x", "y", "z", "two", "three"}));
    EXPECT_EQ(changes, 6);
    ExpectTextMatchesLines(edit);

    // Indexes outside the list change nothing and report nothing.
    edit.InsertLine(7, "far");
    edit.InsertLine(-1, "neg");
    edit.DeleteLine(6);
    edit.DeleteLine(-1);
    EXPECT_EQ(edit.LineCount(), 6);
    EXPECT_EQ(changes, 6);

    edit.ClearLines();
    EXPECT_EQ(edit.LineCount(), 0);
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(changes, 7);
    edit.ClearLines(); // nothing left to clear: no event
    EXPECT_EQ(changes, 7);
}

// Replacing lines in one step ends exactly as the deletes and inserts one by one:
// same lines, same change events, fonts kept on the lines that stay.
TEST(MemoryRichEdit, ReplaceLinesEndsAsTheLineByLineEdits) {
    struct Case {
        int index;
        int count;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {0, 2, {"h1", "h2", "h3"}}, // a header rewritten
        {0, 0, {"new"}},            // inserts only
        {1, 3, {}},                 // deletes only
        {4, 9, {"", "tail"}},       // deletes past the end, empty lines
        {5, 0, {"appended"}},       // at the count: appends
        {6, 1, {"far"}},            // beyond the count: nothing
        {-1, 1, {"neg"}},           // before the start: nothing
        {1, 1, {"a\r\nb", "c\n"}},  // lines holding breaks split as InsertLine splits
    };
    for (const Case& c : cases) {
        MemoryRichEdit oneStep, lineByLine;
        int oneStepChanges = 0, lineByLineChanges = 0;
        for (MemoryRichEdit* edit : {&oneStep, &lineByLine}) {
            edit->SetText("zero\r\none\r\ntwo\r\nthree\r\nfour\r\n");
            edit->ApplyFontRuns({TFont{}, Colored(clRed), Colored(clBlue)},
                                {{0, 6, 1}, {6, 10, 2}, {16, 14, 1}});
        }
        oneStep.OnChange = [&] { ++oneStepChanges; };
        lineByLine.OnChange = [&] { ++lineByLineChanges; };
        oneStep.ReplaceLines(c.index, c.count, c.lines);
        lineByLine.TRichEditControl::ReplaceLines(c.index, c.count, c.lines);

        SCOPED_TRACE(testing::Message() << "at " << c.index << ", " << c.count << " lines");
        EXPECT_EQ(LinesOf(oneStep), LinesOf(lineByLine));
        ExpectTextMatchesLines(oneStep);
        EXPECT_EQ(oneStepChanges, lineByLineChanges);
        for (std::size_t at = 0; at < oneStep.Text().size(); ++at)
            ASSERT_EQ(oneStep.FontAt(at), lineByLine.FontAt(at)) << "offset " << at;
    }
}

TEST(MemoryRichEdit, FormattingSelectionAndLooksRaiseNoChange) {
    MemoryRichEdit edit;
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.SetText("abc\r\ndef");
    edit.SetSelStart(1);
    edit.SetSelLength(3);
    edit.SetSelFont(Colored(clRed));
    edit.ApplyFontRuns({Colored(clBlue)}, {{0, 10, 0}});
    edit.SetBaseFont(Colored(clLime));
    edit.SetBackgroundColor(clSilver);
    edit.SetPlainText(true);
    edit.UserKeyUp(13);
    EXPECT_EQ(changes, 0);
}

TEST(MemoryRichEdit, SelectionIsCutAtTheEnd) {
    MemoryRichEdit edit;
    edit.SetText("ab\r\ncd"); // 8 characters
    edit.SetSelStart(3);
    edit.SetSelLength(100);
    EXPECT_EQ(edit.SelStart(), 3u);
    EXPECT_EQ(edit.SelLength(), 5u);
    edit.SetSelStart(50); // also empties the selection
    EXPECT_EQ(edit.SelStart(), 8u);
    EXPECT_EQ(edit.SelLength(), 0u);

    edit.SetSelStart(4);
    edit.SetSelLength(4);
    edit.DeleteLine(1); // the text shrinks under the selection
    EXPECT_EQ(edit.SelStart(), 4u);
    EXPECT_EQ(edit.SelLength(), 0u);
}

TEST(MemoryRichEdit, FontsSitOnOffsetsIncludingLineBreaksAndFollowEdits) {
    const TFont base = Colored(clBlack);
    const TFont red = Colored(clRed);
    MemoryRichEdit edit(base);
    edit.SetText("ab\r\ncd");
    edit.SetSelStart(1);
    edit.SetSelLength(4); // 'b', CR, LF, 'c'
    edit.SetSelFont(red);
    const std::vector<TColor> expected = {clBlack, clRed,   clRed,   clRed,
                                          clRed,   clBlack, clBlack, clBlack};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(edit.FontAt(i).Color, expected[i]) << "offset " << i;
    EXPECT_EQ(edit.FontAt(100), base);

    // A line inserted above moves the coloured characters along.
    edit.InsertLine(0, "new");
    EXPECT_EQ(edit.FontAt(5).Color, clBlack);
    EXPECT_EQ(edit.FontAt(6).Color, clRed);
    EXPECT_EQ(edit.FontAt(9).Color, clRed);
    EXPECT_EQ(edit.FontAt(10).Color, clBlack);
    edit.DeleteLine(0);
    EXPECT_EQ(edit.FontAt(1).Color, clRed);
    EXPECT_EQ(edit.FontAt(0).Color, clBlack);

    // Typed characters take the font of their left neighbour.
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.UserReplace(2, 0, "XY");
    EXPECT_EQ(edit.Text(), "abXY\r\ncd\r\n");
    EXPECT_EQ(edit.FontAt(2).Color, clRed);
    EXPECT_EQ(edit.FontAt(3).Color, clRed);
    EXPECT_EQ(edit.SelStart(), 4u);
    EXPECT_EQ(changes, 1);
    edit.UserReplace(0, 1, "\n"); // a typed line break becomes CR LF
    EXPECT_EQ(LinesOf(edit), (std::vector<std::string>{"", "bXY", "cd"}));
    EXPECT_EQ(edit.FontAt(3).Color, clRed);
    edit.UserReplace(3, 0, ""); // an empty edit changes nothing
    EXPECT_EQ(changes, 2);
}

TEST(MemoryRichEdit, ApplyFontRunsRecoloursEverythingAndLeavesTheRestInTheBaseFont) {
    const TFont base = Colored(clBlack);
    MemoryRichEdit edit(base);
    edit.SetText("abcdef");
    edit.SetSelStart(0);
    edit.SetSelLength(8);
    edit.SetSelFont(Colored(clLime));
    edit.ApplyFontRuns({base, Colored(clRed), Colored(clBlue)}, {{0, 2, 1}, {2, 1, 2}, {3, 1, 0}});
    const std::vector<TColor> expected = {clRed,   clRed,   clBlue,  clBlack,
                                          clBlack, clBlack, clBlack, clBlack};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(edit.FontAt(i).Color, expected[i]) << "offset " << i;

    // Uncoloured text shows whatever the base font is now.
    edit.SetBaseFont(Colored(clSilver));
    EXPECT_EQ(edit.FontAt(5).Color, clSilver);

    // Applied fonts move with later edits like any others.
    edit.InsertLine(0, "x");
    edit.UserReplace(4, 0, "Z"); // after the 'a': takes its red
    const std::vector<TColor> moved = {clSilver, clSilver, clSilver, clRed,
                                       clRed,    clRed,    clBlue,   clSilver};
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(edit.FontAt(i).Color, moved[i]) << "offset " << i;
}

TEST(MemoryRichEdit, LargeTextKeepsLinesAndOffsets) {
    std::string text;
    for (int i = 0; i < 80000; ++i)
        text += "line " + std::to_string(i) + "\n";
    MemoryRichEdit edit;
    edit.SetText(text);
    ASSERT_EQ(edit.LineCount(), 80000);
    edit.InsertLine(40000, "middle");
    edit.DeleteLine(0);
    EXPECT_EQ(edit.Line(39999), "middle");
    EXPECT_EQ(edit.Line(40000), "line 40000");
    EXPECT_EQ(edit.Line(79999), "line 79999");
    EXPECT_EQ(edit.Text().size(), text.size() + 80000); // one CR added per line
}

} // namespace
} // namespace qor
