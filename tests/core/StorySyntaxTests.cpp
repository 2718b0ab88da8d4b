/*
 * Checks the functions that read story text line by line: finding marker lines, splitting an
 * option line into its parts, breaking text into lines and telling statement lines from prose.
 * Most tests are tables of a text and its expected result. Two of them also load the text into a
 * MemoryRichEdit and compare with what the control or the document on it reports, so both sides
 * must keep the same idea of a line. Line numbers from MarkerLines count from 1, while offsets and
 * the control's lines count from 0.
 */
#include "AnsiText.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StorySyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using test::Ansi;

// Offset is where the line starts, not where the tag stands, and Name is the line without its
// first two characters, whatever they are. So "x $$ y" gives "$$ y" at offset 15, the place of the
// x.
struct MarkerCase {
    const char* name;
    std::string text;
    std::vector<TMarkerPlace> expected; // Line, Name, Offset
};

class MarkerLinesTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerLinesTest, FindsEveryLineHoldingTheTag) {
    const std::vector<TMarkerPlace> places = MarkerLines(GetParam().text);
    // The sizes must agree before the loop, which indexes the expected list by the places found.
    ASSERT_EQ(places.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Line, GetParam().expected[i].Line) << i;
        EXPECT_EQ(places[i].Name, GetParam().expected[i].Name) << i;
        EXPECT_EQ(places[i].Offset, GetParam().expected[i].Offset) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerLinesTest,
    ::testing::Values(
        MarkerCase{"TagAnywhereInTheLine",
                   "text\r\n$$Intro\r\nx $$ y\r\n",
                   {{2, "Intro", 6}, {3, "$$ y", 15}}},
        MarkerCase{"NoMarkers", "a$\r\n$b\r\n", {}}, MarkerCase{"EmptyText", "", {}},
        MarkerCase{"LastLineWithoutBreak", "$$A\r\n\r\n$$B", {{1, "A", 0}, {3, "B", 7}}},
        MarkerCase{"LoneCrAndLfBreakLines", "a\r$$B\n\n$$C\r\n", {{2, "B", 2}, {4, "C", 7}}},
        MarkerCase{"TwoTagsOnOneLineAreOneMarker", "$$A $$B\r\nx", {{1, "A $$B", 0}}},
        MarkerCase{"BareTag", "$$", {{1, "", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkerLinesTest, NamesMatchTheDocumentsMarkerList) {
    const std::string text = Ansi("QOR 4,0\r\n$$One\r\ntext\r\na $$b\r\n$$Dr\u00e9\r\n$$");
    MemoryRichEdit edit;
    TQOREditorRTF document(edit);
    // The text is set after the document was made, so its marker list has to reflect a text that
    // arrived later.
    edit.SetText(text);
    const std::vector<std::string>& markers = document.GetMarkers();
    const std::vector<TMarkerPlace> places = MarkerLines(edit.Text());
    ASSERT_EQ(places.size(), markers.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Name, markers[i]);
        // Line takes a number from 0 and a place counts from 1, hence the - 1. substr(2) cuts the
        // same two characters that Name leaves out.
        EXPECT_EQ(edit.Line(places[i].Line - 1).substr(2), markers[i]);
    }
}

TEST(MarkerLinesTest, ARangeCountsLinesFromItsFirstLine) {
    const std::string text = "$$A\r\nx\r\n$$B\r\ny\r\n$$C\r\n$$D\r\n";
    const std::size_t from = text.find("x");
    const std::size_t end = text.find("$$D"); // the lines up to the one with $$C
    const std::vector<TMarkerPlace> places = MarkerLines(text, from, end);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Name, "B");
    EXPECT_EQ(places[0].Line, 2);
    // Unlike the line number, the offset still counts from the start of the whole text.
    EXPECT_EQ(places[0].Offset, text.find("$$B"));
    EXPECT_EQ(places[1].Name, "C");
    EXPECT_EQ(places[1].Line, 4);
}

// target is the text after the separator with any key suffix, targetName the same without it, and
// key is 0 when there is none. These strings are compared without Ansi, so they have to stay plain
// ASCII.
struct OptionCase {
    const char* name;
    std::string line;
    bool isOption;
    std::string description, target, targetName;
    char key;
    TTargetKind kind;
    std::string file;
};

class ReadOptionLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ReadOptionLineTest, ReadsDescriptionTargetAndKey) {
    const OptionCase& c = GetParam();
    const std::string line = Ansi(c.line);
    const std::optional<TOptionLine> option = ReadOptionLine(line);
    ASSERT_EQ(option.has_value(), c.isOption);
    // For a line that is no option there is nothing to look into, and the rest of the case is just
    // filler.
    if (!option)
        return;
    EXPECT_EQ(option->Description, c.description);
    EXPECT_EQ(option->Target, c.target);
    EXPECT_EQ(option->Name, c.targetName);
    EXPECT_EQ(option->Key, c.key);
    EXPECT_EQ(option->Kind, c.kind);
    EXPECT_EQ(option->File, c.file);
    // TargetStart is an offset into the whole line, leading blanks included, and the target runs
    // from there to the line's end.
    EXPECT_EQ(line.substr(option->TargetStart), c.target);
}

// Only a letter after # makes a key, and its case is kept: "#D" gives 'D', while "#1" stays part
// of the name. The first "?=" splits the line, so a later one belongs to the target. An %%OPEN
// without its closing > is taken as a marker name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptionLineTest,
    ::testing::Values(
        OptionCase{"Marker", "§POS Into the woods ?= Forest", true, "Into the woods", "Forest",
                   "Forest", 0, TTargetKind::Marker, ""},
        OptionCase{"KeySuffix", "  §POS Go ?= Forest #a", true, "Go", "Forest #a", "Forest", 'a',
                   TTargetKind::Marker, ""},
        OptionCase{"NoLetterNoKey", "§POS Go ?= Forest #1", true, "Go", "Forest #1", "Forest #1", 0,
                   TTargetKind::Marker, ""},
        OptionCase{"Terminator", "§POS Stay ?= .", true, "Stay", ".", ".", 0,
                   TTargetKind::Terminator, ""},
        OptionCase{"End", "§POS Die ?= %%END #D", true, "Die", "%%END #D", "%%END", 'D',
                   TTargetKind::End, ""},
        OptionCase{"Close", "§POS Quit ?= %%CLOSE", true, "Quit", "%%CLOSE", "%%CLOSE", 0,
                   TTargetKind::Close, ""},
        OptionCase{"Open", "§POS On ?= %%OPEN <part2.qor>", true, "On", "%%OPEN <part2.qor>",
                   "%%OPEN <part2.qor>", 0, TTargetKind::Open, "part2.qor"},
        OptionCase{"OpenWithoutCloseIsAMarkerName", "§POS On ?= %%OPEN <x", true, "On", "%%OPEN <x",
                   "%%OPEN <x", 0, TTargetKind::Marker, ""},
        OptionCase{"FirstSeparatorSplits", "§POS a ?= b ?= c", true, "a", "b ?= c", "b ?= c", 0,
                   TTargetKind::Marker, ""},
        OptionCase{"NoSeparator", "§POS Go", false, "", "", "", 0, TTargetKind::Marker, ""},
        OptionCase{"NoKeyword", "Go ?= Forest", false, "", "", "", 0, TTargetKind::Marker, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The control's rule: a break at CR, LF and CR LF; a final break adds no line.
TEST(SplitStoryLinesTest, SplitsAsTheControlDoes) {
    // CR LF is one break but LF CR is two, so "a\n\rb" has an empty line in the middle. "\r\r\n\n"
    // reads as CR, CR LF, LF and gives three empty lines.
    const struct {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\r\n\n", {"", "", ""}},
        {"a\r", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\rx\r\n y ", {"", "x", " y "}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> lines = SplitStoryLines(c.Text);
        // The result holds string views, so they are copied into strings to compare with the
        // expected lines.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.Lines)
            << ::testing::PrintToString(c.Text);
        MemoryRichEdit edit;
        edit.SetText(c.Text);
        EXPECT_EQ(static_cast<std::size_t>(edit.LineCount()), lines.size());
    }
}

TEST(IsStatementLineTest, KeywordsStartTheLineAfterBlanks) {
    for (const char* line : {"§SELECT Go?", "  §POS a ?= b", "\t§&", "§IMAGE x.png", "§TITLE T"})
        EXPECT_TRUE(IsStatementLine(Ansi(line))) << line;
    // A keyword later in the line does not count, nor do font tags at its start, though they begin
    // with § too.
    for (const char* line : {"He said §SELECT", "§$1 text §%", "", "// §POS"})
        EXPECT_FALSE(IsStatementLine(Ansi(line))) << line;
}

TEST(MarkerLineStartTest, FindsTheNthLineContainingTheMarkerTag) {
    const std::string text = "text\r\n$$Intro\r\nx $$ y\r\n$\r\n$$\r\n";
    struct Case {
        int index;
        std::size_t start;
    };
    // The index counts marker lines from 0, and the line with a single "$" is not one of them, so
    // index 2 is the last line, at 26. An index past the last marker gives npos.
    const Case cases[] = {{0, 6}, {1, 15}, {2, 26}, {3, std::string::npos}};
    for (const Case& c : cases)
        EXPECT_EQ(MarkerLineStart(text, c.index), c.start) << c.index;
    EXPECT_EQ(MarkerLineStart("", 0), std::string::npos);
    // A marker on the first line starts at 0, a valid result, so "not found" has to be tested
    // against npos.
    EXPECT_EQ(MarkerLineStart("$$A\r\n", 0), 0u);
    // "$" at the end of one line and the start of the next is no marker.
    EXPECT_EQ(MarkerLineStart("a$\r\n$b\r\n", 0), std::string::npos);
}

} // namespace
} // namespace qor
