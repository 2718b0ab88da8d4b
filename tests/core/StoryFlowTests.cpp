// The story's flow read from small stories, each compared as a table: sections with
// the fewest choices that reach them ("-" unreachable, "!" no way out), the endings
// with their shortest paths and the loops with the paths into them.
#include "AnsiText.h"
#include "core/StoryFlow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::Ansi;

// A story with the given body lines; the body starts at line 3 (index 2).
std::string Story(const std::vector<std::string>& body) {
    std::string text = "QOR 4,0\r\n<BODY>\r\n";
    for (const std::string& line : body)
        text += Ansi(line) + "\r\n";
    return text + "<END>\r\n";
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

struct TFlowTable {
    std::string Sections, Endings, Loops;
};

TFlowTable TableOf(const TStoryFlow& flow) {
    TFlowTable table;
    std::vector<std::string> parts;
    for (const TFlowSection& section : flow.Sections())
        parts.push_back((section.Implicit ? "(start)" : section.Name) + "=" +
                        (section.Choices < 0 ? "-" : std::to_string(section.Choices)) +
                        (section.NoWayOut ? "!" : ""));
    table.Sections = Join(parts);
    parts.clear();
    for (const TFlowEnding& ending : flow.Endings())
        parts.push_back(
            std::string(ending.Kind == TEndingKind::RunsOut ? "RUNSOUT"
                                                            : EndingKindName(ending.Kind)) +
            (ending.File.empty() ? "" : "<" + ending.File + ">") + ":" + PathText(ending.Path));
    table.Endings = Join(parts);
    parts.clear();
    for (const TFlowLoop& loop : flow.Loops()) {
        std::vector<std::string> names;
        for (const std::size_t s : loop.Sections)
            names.push_back(flow.Sections()[s].Name);
        std::string part;
        for (const std::string& name : names)
            part += (part.empty() ? "" : ",") + name;
        parts.push_back(part + ":" + PathText(loop.Path));
    }
    table.Loops = Join(parts);
    return table;
}

struct TFlowCase {
    const char* Name;
    std::vector<std::string> Body;
    TFlowTable Expected;
};

void PrintTo(const TFlowCase& c, std::ostream* out) {
    *out << c.Name;
}

class StoryFlowTest : public ::testing::TestWithParam<TFlowCase> {};

TEST_P(StoryFlowTest, ReadsTheFlowAsATable) {
    const TFlowCase& c = GetParam();
    const TFlowTable actual = TableOf(TStoryFlow(Story(c.Body)));
    EXPECT_EQ(actual.Sections, c.Expected.Sections);
    EXPECT_EQ(actual.Endings, c.Expected.Endings);
    EXPECT_EQ(actual.Loops, c.Expected.Loops);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StoryFlowTest,
    ::testing::Values(
        TFlowCase{"a section without a choice runs on into the next",
                  {"$$A", "Text.", "$$B", "More."},
                  {"A=0 B=0", "RUNSOUT:", ""}},
        TFlowCase{"the end of the choice goes on after the block",
                  {"$$A", "§SELECT Go?", "§POS On ?= .", "§&", "$$B", "Text."},
                  {"A=0 B=1", "RUNSOUT:1", ""}},
        TFlowCase{"only a link reaches a section behind a choice",
                  {"$$A", "§SELECT Go?", "§POS Far ?= C", "§POS Die ?= %%END", "§&", "$$B", "$$C",
                   "Text."},
                  {"A=0 B=- C=1", "END:2 RUNSOUT:1", ""}},
        TFlowCase{"every kind of ending, each with its shortest path",
                  {"§SELECT Go?", "§POS Quit ?= %%CLOSE", "§POS On ?= Next", "§&", "$$Next",
                   "§SELECT And?", "§POS Read ?= %%OPEN <part2.qor> #R", "§POS Stop ?= %%END",
                   "§POS Again ?= %%CLOSE", "§&"},
                  {"(start)=0 Next=1", "CLOSE:1 OPEN<part2.qor>:2/1 END:2/2", ""}},
        TFlowCase{"a block without its closing line closes at the next marker",
                  {"$$A", "§SELECT Go?", "§POS On ?= .", "$$B", "Text."},
                  {"A=0 B=1", "RUNSOUT:1", ""}},
        TFlowCase{
            "a block without its closing line closes at the next choice",
            {"$$A", "§SELECT Go?", "§POS On ?= .", "§SELECT Then?", "§POS End ?= %%END", "§&"},
            {"A=0", "END:1/1", ""}},
        TFlowCase{"text after <END> is no part of the flow",
                  {"$$A", "Text.", "<END>", "$$After", "§SELECT Go?", "§POS End ?= %%END", "§&"},
                  {"A=0", "RUNSOUT:", ""}},
        TFlowCase{"a loop with no ending: every section in it, the path into it",
                  {"$$A", "§SELECT Go?", "§POS In ?= B", "§POS Out ?= %%END", "§&", "$$B",
                   "§SELECT Round?", "§POS On ?= C", "§&", "$$C", "§SELECT Again?",
                   "§POS Back ?= B", "§&", "$$D", "Never read."},
                  {"A=0 B=1! C=2! D=-", "END:2", "B,C:1"}},
        TFlowCase{"the start itself can be the loop",
                  {"$$A", "§SELECT Go?", "§POS Stay ?= A", "§&"},
                  {"A=0!", "", "A:"}},
        TFlowCase{"a loop with a way out is no trap",
                  {"$$A", "§SELECT Go?", "§POS Stay ?= A", "§POS On ?= .", "§&", "Text."},
                  {"A=0", "RUNSOUT:2", ""}},
        TFlowCase{"a fall-through into a loop leads into it, but is not part of it",
                  {"$$A", "Text.", "$$B", "§SELECT Go?", "§POS Stay ?= B", "§&"},
                  {"A=0! B=0!", "", "B:"}},
        TFlowCase{"a missing marker or an empty choice is no loop",
                  {"$$A", "§SELECT Go?", "§POS Lost ?= Nowhere", "§POS Stay ?= A", "§&", "$$B",
                   "§SELECT Empty", "§&"},
                  {"A=0 B=-", "", ""}},
        TFlowCase{"a link goes to the first definition of a name",
                  {"§SELECT Go?", "§POS To ?= Room", "§&", "$$Room", "§SELECT Here",
                   "§POS End ?= %%END", "§&", "$$Room", "Text."},
                  {"(start)=0 Room=1 Room=-", "END:1/1", ""}},
        TFlowCase{"a name with a key-like ending is found by its full name",
                  {"§SELECT Go?", "§POS To ?= Cave #N", "§&", "$$Cave #N", "Text."},
                  {"(start)=0 Cave #N=1", "RUNSOUT:1", ""}},
        TFlowCase{"an option outside a block is no choice",
                  {"$$A", "§POS Go ?= C", "$$B", "$$C"},
                  {"A=0 B=0 C=0", "RUNSOUT:", ""}},
        TFlowCase{"fewest choices win over text order",
                  {"§SELECT Go?", "§POS Long ?= Mid", "§POS Short ?= Goal", "§&", "$$Mid",
                   "§SELECT On?", "§POS On ?= Goal", "§&", "$$Goal", "§SELECT End",
                   "§POS End ?= %%END", "§&"},
                  {"(start)=0 Mid=1 Goal=1", "END:2/1", ""}}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.Name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(StoryFlowTest, ATextWithoutBodyLineIsAllBody) {
    const TStoryFlow flow("Once.\r\n$$A\r\nText.");
    EXPECT_EQ(TableOf(flow).Sections, "(start)=0 A=0");
    EXPECT_EQ(flow.BodyFirst(), 0);
    EXPECT_EQ(flow.BodyEnd(), 3);
}

TEST(StoryFlowTest, ReplayFollowsTheOptionsPicked) {
    const TStoryFlow flow(
        Story({"$$A", "§SELECT Go?", "§POS In ?= B", "§POS Out ?= %%OPEN <x.qor>", "§&", "$$B",
               "Text.", "§SELECT Next", "§POS Lost ?= Nowhere", "§POS On ?= .", "§&", "Tail."}));
    const TFlowStop start = flow.Start();
    ASSERT_EQ(start.Kind, TFlowStop::TKind::Choice);
    EXPECT_EQ(start.Line, 3);
    EXPECT_EQ(start.Entry, 2);

    const TFlowStop inB = flow.Replay({1});
    ASSERT_EQ(inB.Kind, TFlowStop::TKind::Choice);
    EXPECT_EQ(inB.Entry, 7); // the marker line of B
    EXPECT_EQ(inB.Block, 1u);
    ASSERT_EQ(flow.SectionsRead(inB), std::vector<std::size_t>{1});

    const TFlowStop opened = flow.Replay({2});
    EXPECT_EQ(opened.Kind, TFlowStop::TKind::Ending);
    EXPECT_EQ(opened.Ending, TEndingKind::Open);
    EXPECT_EQ(opened.File, "x.qor");

    const TFlowStop runsOut = flow.Replay({1, 2});
    EXPECT_EQ(runsOut.Kind, TFlowStop::TKind::Ending);
    EXPECT_EQ(runsOut.Ending, TEndingKind::RunsOut);
    EXPECT_EQ(runsOut.Entry, 13);
    EXPECT_EQ(runsOut.Line, 14); // the <END> line

    EXPECT_EQ(flow.Replay({1, 1}).Kind, TFlowStop::TKind::Nowhere); // a missing marker
    EXPECT_EQ(flow.Replay({3}).Kind, TFlowStop::TKind::Nowhere);    // no third option
    EXPECT_EQ(flow.Replay({2, 1}).Kind, TFlowStop::TKind::Nowhere); // past an ending
    EXPECT_EQ(flow.Replay({0}).Kind, TFlowStop::TKind::Nowhere);
}

TEST(StoryFlowTest, CountsTheWordsTheReaderSees) {
    const TStoryFlow flow(Story({
        "Before any marker.",                               // 3
        "$$Words of the marker do not count",               // 0
        "\"Speech\" and (comments) count, d\xE4nisch too.", // 6
        "// remarks do not",                                // 0
        "§SELECT nor statements",                           // 0
        "§POS nor options ?= .",                            // 0
        "§&",                                               // 0
        "§IMAGE <x.bmp> [1/1]",                             // 0
        "A §$1user font§% and ?= keywords.",                // 5: A, user, font, and, keywords.
        "-- ... 42 --",                                     // 1
        "mid-line // remark words count",                   // 4
    }));
    ASSERT_EQ(flow.Sections().size(), 2u);
    EXPECT_EQ(flow.Sections()[0].Words, 3);
    EXPECT_EQ(flow.Sections()[1].Words, 16);
    EXPECT_EQ(flow.ReaderWords(), 19);
    EXPECT_EQ(flow.LineWords(4), 6);
}

TEST(StoryFlowTest, AnEndingsPathCountsTheWordsReadAlongIt) {
    const TStoryFlow flow(
        Story({"One two.", "§SELECT Go?", "§POS Skip ?= Far", "§&", "Three four five.", "$$Far",
               "Six.", "§SELECT Now", "§POS End ?= %%END", "§&", "Never read at all."}));
    ASSERT_EQ(flow.Endings().size(), 1u);
    EXPECT_EQ(PathText(flow.Endings()[0].Path), "1/1");
    EXPECT_EQ(flow.Endings()[0].PathWords, 3); // "One two." and "Six."
    EXPECT_EQ(flow.WordsRead({1}), 3);
}

TEST(StoryFlowTest, LineEndsDoNotMatter) {
    const std::string crLf = Story({"$$A", "Some words.", "§SELECT Go?", "§POS B ?= B", "§&", "$$B",
                                    "§SELECT Back", "§POS A ?= A", "§&"});
    for (const char* lineEnd : {"\n", "\r"}) {
        std::string other;
        for (std::size_t i = 0; i < crLf.size(); ++i) {
            if (crLf.compare(i, 2, "\r\n") == 0) {
                other += lineEnd;
                ++i;
            } else {
                other += crLf[i];
            }
        }
        const TStoryFlow flow(other);
        EXPECT_EQ(TableOf(flow).Sections, "A=0! B=1!") << int(lineEnd[0]);
        EXPECT_EQ(flow.Sections()[0].Words, 2);
    }
}

TEST(FlowPathTextTest, WritesAndReadsPaths) {
    EXPECT_EQ(PathText({2, 1, 3}), "2/1/3");
    EXPECT_EQ(PathText({}), "");
    EXPECT_EQ(ReadPathText("2/1/13"), (TFlowPath{2, 1, 13}));
    EXPECT_EQ(ReadPathText(""), TFlowPath{});
    for (const char* bad : {"/", "1/", "/1", "1//2", "0", "a", "1/-2", "1 /2", "9999999999"})
        EXPECT_FALSE(ReadPathText(bad).has_value()) << bad;
}

// Random stories of markers, text and choice blocks (some left open, some options
// to missing markers): every section the flow calls reachable has a path that,
// replayed, reads it; no path reaches the others.
TEST(StoryFlowPropertyTest, ReachableSectionsHaveAWitnessAndOthersNone) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 300; ++round) {
        const int markers = 1 + static_cast<int>(random() % 8);
        std::vector<std::string> body;
        const int length = 2 + static_cast<int>(random() % 30);
        for (int i = 0; i < length; ++i) {
            switch (random() % 6) {
            case 0:
                body.push_back("$$M" + std::to_string(random() % markers));
                break;
            case 1:
                body.push_back("Some text.");
                break;
            default: {
                body.push_back("§SELECT Which?");
                const int options = static_cast<int>(random() % 4);
                for (int k = 0; k < options; ++k) {
                    const int target = static_cast<int>(random() % (markers + 4));
                    const std::string to = target == markers       ? "."
                                           : target == markers + 1 ? "%%END"
                                           : target == markers + 2 ? "Missing"
                                           : target == markers + 3 ? "%%OPEN <x.qor>"
                                                                   : "M" + std::to_string(target);
                    body.push_back("§POS Go ?= " + to);
                }
                if (random() % 5 != 0)
                    body.push_back("§&");
            }
            }
        }
        const TStoryFlow flow(Story(body));

        // Every path up to six choices, breadth first: what each one reads.
        std::vector<bool> read(flow.Sections().size(), false);
        std::vector<TFlowPath> paths{{}};
        for (std::size_t p = 0; p < paths.size() && p < 4000; ++p) {
            const TFlowStop stop = flow.Replay(paths[p]);
            for (const std::size_t s : flow.SectionsRead(stop))
                read[s] = true;
            if (stop.Kind == TFlowStop::TKind::Choice && paths[p].size() < 6)
                for (std::size_t k = 1; k <= flow.Blocks()[stop.Block].Options.size(); ++k) {
                    TFlowPath next = paths[p];
                    next.push_back(static_cast<int>(k));
                    paths.push_back(next);
                }
        }

        for (std::size_t s = 0; s < flow.Sections().size(); ++s) {
            const TFlowSection& section = flow.Sections()[s];
            const std::optional<TFlowPath> witness = flow.PathToSection(s);
            SCOPED_TRACE("round " + std::to_string(round) + ", section " + std::to_string(s));
            if (section.Choices < 0) {
                EXPECT_FALSE(witness.has_value());
                EXPECT_FALSE(read[s]);
                continue;
            }
            ASSERT_TRUE(witness.has_value());
            EXPECT_EQ(static_cast<int>(witness->size()), section.Choices);
            const std::vector<std::size_t> got = flow.SectionsRead(flow.Replay(*witness));
            EXPECT_NE(std::find(got.begin(), got.end(), s), got.end()) << PathText(*witness);
            if (section.Choices <= 6 && paths.size() < 4000)
                EXPECT_TRUE(read[s]);
        }
        // No way out: no path from the loop's way in reaches an ending.
        for (const TFlowLoop& loop : flow.Loops()) {
            const TFlowStop in = flow.Replay(loop.Path);
            ASSERT_EQ(in.Kind, TFlowStop::TKind::Choice);
            EXPECT_NE(std::find(loop.Blocks.begin(), loop.Blocks.end(), in.Block),
                      loop.Blocks.end());
        }
    }
}

} // namespace
} // namespace qor
