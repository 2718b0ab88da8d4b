// The story graph read from hand-made stories, each compared as a table: sections
// (name@line/words, "(start)" for the implicit one), links (from>to with
// description, key and line), missing markers and unreachable sections.
#include "core/StoryGraph.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qor {
namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " | ") + part;
    return text;
}

std::string TargetText(const TStoryGraph& graph, const TStoryLink& link) {
    switch (link.Kind) {
    case TLinkKind::Section:
        return std::to_string(link.To) + ":" + graph.Sections[link.To].Name;
    case TLinkKind::Missing:
        return "missing:" + link.Target;
    case TLinkKind::Open:
        return "OPEN<" + link.Target + ">";
    case TLinkKind::Close:
        return "CLOSE";
    case TLinkKind::End:
        return "END";
    case TLinkKind::Terminator:
        return ".";
    }
    return "?";
}

struct TGraphTable {
    std::string Sections, Links, Missing, Unreachable;
};

TGraphTable TableOf(const TStoryGraph& graph) {
    TGraphTable table;
    std::vector<std::string> parts;
    for (const TStorySection& section : graph.Sections)
        parts.push_back((section.Implicit ? "(start)" : section.Name) + "@" +
                        std::to_string(section.Line) + "/" + std::to_string(section.Words));
    table.Sections = Join(parts);
    parts.clear();
    for (const TStoryLink& link : graph.Links)
        parts.push_back(std::to_string(link.From) + ">" + TargetText(graph, link) + " '" +
                        link.Description + "'" + (link.Key ? std::string(" #") + link.Key : "") +
                        " @" + std::to_string(link.Line));
    table.Links = Join(parts);
    table.Missing = Join(graph.Missing);
    parts.clear();
    for (const std::size_t s : graph.Unreachable)
        parts.push_back(std::to_string(s));
    table.Unreachable = Join(parts);
    return table;
}

struct TGraphCase {
    const char* Name;
    std::string Text; // lines joined with CR LF
    TGraphTable Expected;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

const std::string Section = "\xA7";

std::vector<TGraphCase> GraphCases() {
    return {
        {"story with header and every kind of target",
         Lines({"QOR 4,0", "$$not a section", "<BODY>", "$$Forest", "Tall trees.",
                Section + "SELECT What now?", Section + "POS Go north ?= Cave #N",
                Section + "POS Read ?= %%OPEN <C:\\Stories\\letter.qor> #L",
                Section + "POS Close the book ?= %%CLOSE", Section + "POS Give up ?= %%END",
                Section + "POS Back ?= . #B", Section + "&", "$$Cave", "Dark.",
                Section + "POS Out ?= Forest", "<END>", "$$after the end"}),
         {"Forest@4/2 | Cave@13/1",
          "0>1:Cave 'Go north' #N @7 | 0>OPEN<C:\\Stories\\letter.qor> 'Read' #L @8 | "
          "0>CLOSE 'Close the book' @9 | 0>END 'Give up' @10 | 0>. 'Back' #B @11 | "
          "1>0:Forest 'Out' @15",
          "", ""}},
        {"missing markers, each named once; options outside a choice block are no choice",
         Lines({"<BODY>", "$$Start", Section + "POS A ?= Nowhere", Section + "POS B ?= Nowhere #X",
                Section + "POS C ?= Elsewhere", "$$Lonely", "Nobody comes here."}),
         {"Start@2/0 | Lonely@6/3",
          "0>missing:Nowhere 'A' @3 | 0>missing:Nowhere 'B' #X @4 | 0>missing:Elsewhere 'C' @5",
          "Nowhere | Elsewhere", ""}},
        {"text before the first marker is the implicit start section",
         Lines({"<BODY>", "Once upon a time.", Section + "POS Begin ?= Forest", "$$Forest",
                "Trees."}),
         {"(start)@2/4 | Forest@4/1", "0>1:Forest 'Begin' @3", "", ""}},
        {"an option alone makes the start section",
         Lines({"<BODY>", "// a remark", Section + "POS Go ?= End", "$$End"}),
         {"(start)@2/0 | End@4/0", "0>1:End 'Go' @3", "", ""}},
        {"blank lines and remarks before the first marker make no section",
         Lines({"<BODY>", "", "// planning notes", "   ", "$$First", "$$Second"}),
         {"First@5/0 | Second@6/0", "", "", ""}},
        {"unreachable: reading runs on into a section, only a link passes a choice",
         Lines({"<BODY>", "$$A", "$$B", Section + "SELECT Go?", Section + "POS Again ?= B",
                Section + "POS On ?= D", Section + "&", "$$C", Section + "SELECT Go?",
                Section + "POS ?= D", Section + "&", "$$D"}),
         {"A@2/0 | B@3/0 | C@8/0 | D@12/0", "1>1:B 'Again' @5 | 1>3:D 'On' @6 | 2>3:D '' @10", "",
          "2"}},
        {"a name defined twice: links go to the first definition",
         Lines({"<BODY>", "$$Hub", Section + "POS Go ?= Room", "$$Room", "One.", "$$Room", "Two."}),
         {"Hub@2/0 | Room@4/1 | Room@6/1", "0>1:Room 'Go' @3", "", ""}},
        {"how option lines are taken apart",
         Lines({"<BODY>", "$$M", Section + "POS  ?= M", Section + "POS a ?= b ?= M",
                Section + "POS Low ?= M #k", Section + "POS No target", Section + "POS Tail ?= M #",
                Section + "POS Open ?= %%OPEN <>", Section + "POS Half ?= %%OPEN <x",
                "  " + Section + "POS Indented ?= M #Z", "$$Cave #N",
                Section + "POS K ?= Cave #N"}),
         {"M@2/0 | Cave #N@11/0",
          "0>0:M '' @3 | 0>missing:b ?= M 'a' @4 | 0>0:M 'Low' #k @5 | "
          "0>missing:M # 'Tail' @7 | 0>OPEN<> 'Open' @8 | 0>missing:%%OPEN <x 'Half' @9 | "
          "0>0:M 'Indented' #Z @10 | 1>1:Cave #N 'K' @12",
          "b ?= M | M # | %%OPEN <x", ""}},
        {"marker lines as the editor lists them: \"$$\" anywhere, the first two characters "
         "dropped",
         Lines({"<BODY>", "$$", "x $$no", Section + "POS ?= ", Section + "POS To ?= $$no"}),
         // Even an option line holding "$$" is a marker line.
         {"@2/0 | $$no@3/0 | OS To ?= $$no@5/0", "1>0: '' @4", "", ""}},
        {"word counting",
         Lines({"<BODY>", "$$Words in the marker line do not count",
                "\"Speech\" and (comments) count; so do d\xE4nische W\xF6rter.",
                "// remarks do not", Section + "SELECT nor statements", Section + "&",
                Section + "IMAGE C:\\x.bmp", Section + "TITLE A title",
                "A " + Section + "$1user font" + Section + "% span, and " + Section + "$bare" +
                    Section + "% tags.",
                "Runs without letters -- ... 42 \x97 count only with digits.", "tab\tseparated",
                "mid-line // remark words count"}),
         {"Words in the marker line do not count@2/29", "", "", ""}},
        {"without a <BODY> line the whole text is body",
         Lines({"Just a fragment.", "$$Next", "More."}),
         {"(start)@1/3 | Next@2/1", "", "", ""}},
        {"an empty text", "", {"", "", "", ""}},
        {"a body that runs to the end of the text without <END>",
         "<BODY>\r\n$$Only\r\nlast line without a break",
         {"Only@2/5", "", "", ""}},
    };
}

void PrintTo(const TGraphCase& c, std::ostream* out) {
    *out << c.Name;
}

class StoryGraphTest : public ::testing::TestWithParam<TGraphCase> {};

TEST_P(StoryGraphTest, ReadsTheStoryAsATable) {
    const TGraphCase& c = GetParam();
    const TGraphTable actual = TableOf(ExtractStoryGraph(c.Text));
    EXPECT_EQ(actual.Sections, c.Expected.Sections);
    EXPECT_EQ(actual.Links, c.Expected.Links);
    EXPECT_EQ(actual.Missing, c.Expected.Missing);
    EXPECT_EQ(actual.Unreachable, c.Expected.Unreachable);
}

// Every case again with LF and with CR line ends: the same graph, the same lines.
TEST_P(StoryGraphTest, LineEndsDoNotMatter) {
    const TGraphCase& c = GetParam();
    for (const char* lineEnd : {"\n", "\r"}) {
        std::string text;
        for (std::size_t i = 0; i < c.Text.size(); ++i) {
            if (c.Text.compare(i, 2, "\r\n") == 0) {
                text += lineEnd;
                ++i;
            } else {
                text += c.Text[i];
            }
        }
        const TGraphTable actual = TableOf(ExtractStoryGraph(text));
        EXPECT_EQ(actual.Sections, c.Expected.Sections) << "line end " << int(lineEnd[0]);
        EXPECT_EQ(actual.Links, c.Expected.Links) << "line end " << int(lineEnd[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryGraphTest, ::testing::ValuesIn(GraphCases()),
                         [](const ::testing::TestParamInfo<TGraphCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

} // namespace
} // namespace qor
