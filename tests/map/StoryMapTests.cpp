// The story map as DOT text and as the SVG Graphviz draws from it.
#include "map/StoryMapDot.h"
#include "map/StoryMapSvg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qor {
namespace {

// The section sign as one Latin-1 byte, the encoding these stories are written in; the DOT and SVG
// texts are expected in UTF-8.
const std::string Section = "\xA7";

// One drawn node or edge of the SVG: its <title> (the DOT name) and its markup.
struct TSvgGroup {
    // Kept as it stands in the markup, with entities not decoded, so an edge's title reads
    // "s0&#45;&gt;s1".
    std::string Title;
    std::string Markup;
};

// A plain text search, not an XML parse. Each group runs from its class attribute to the next
// closing tag, so a group with another inside it would be cut at the inner one's end.
std::vector<TSvgGroup> GroupsOfClass(const std::string& svg, const std::string& cls) {
    std::vector<TSvgGroup> groups;
    const std::string open = "class=\"" + cls + "\">";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::size_t end = svg.find("</g>", at);
        TSvgGroup group;
        group.Markup = svg.substr(at, end - at);
        // 7 is the length of "<title>", so this is where the name itself starts.
        const std::size_t title = group.Markup.find("<title>") + 7;
        group.Title = group.Markup.substr(title, group.Markup.find("</title>") - title);
        groups.push_back(group);
    }
    return groups;
}

TEST(StoryMapDot, LabelsAreQuotedSoGraphvizReadsThemLiterally) {
    // A backslash is doubled, or Graphviz would read the \n in a path as a line break. The
    // ampersand is escaped because Graphviz decodes entities in labels. A real newline becomes
    // DOT's \n, and other control characters become one blank each.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\x\\n", "C:\\\\x\\\\n"},
        {"A &lt; B & C", "A &amp;lt; B &amp; C"},
        {"two\nlines", "two\\nlines"},
        {"tab\there\x01", "tab here "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DotLabelText(text), expected) << text;
}

TEST(StoryMapDot, NamesBecomeUtf8AndEveryPieceIsWritten) {
    // Counted in lines, the first heading is on 2, the two options on 5 and 6, and Alone on 8. The
    // option "Go" leads back to its own section, which gives the arrow from s0 to s0.
    const TStoryGraph graph =
        ExtractStoryGraph("<BODY>\r\n$$H\xF6hle\r\nOne word.\r\n" + Section + "SELECT Go?\r\n" +
                          Section + "POS Go \"out\" ?= H\xF6hle #G\r\n" + Section +
                          "POS Lost ?= Nowhere\r\n" + Section + "&\r\n$$Alone\r\n");
    const std::string dot = StoryGraphToDot(graph);
    // The Latin-1 byte F6 comes out as the UTF-8 pair C3 B6.
    EXPECT_NE(dot.find("s0 [label=\"H\xC3\xB6hle\\nline 2, 2 words\"];"), std::string::npos) << dot;
    // No option leads to Alone and the section before it ends in a finished SELECT block, so it is
    // dashed as unreached.
    EXPECT_NE(dot.find("s1 [label=\"Alone\\nline 8, 0 words\", style=dashed];"), std::string::npos)
        << dot;
    EXPECT_NE(dot.find("m0 [label=\"Nowhere\\nmissing\", color=red, fontcolor=red];"),
              std::string::npos)
        << dot;
    EXPECT_NE(dot.find("s0 -> s0 [label=\"Go \\\"out\\\" #G\"];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("s0 -> m0 [label=\"Lost\", color=red];"), std::string::npos) << dot;
}

TEST(StoryMapSvg, DrawsABoxPerSectionAndTerminalAndAnArrowPerLink) {
    const std::string story =
        "<BODY>\r\n"
        "$$Start\r\n"
        "A \"quoted\" & <odd> start.\r\n" +
        Section + "SELECT Where?\r\n" + Section + "POS North ?= Cave #N\r\n" + Section +
        "POS Read ?= %%OPEN <letter.qor>\r\n" + Section + "POS Shut ?= %%CLOSE\r\n" + Section +
        "POS Quit ?= %%END\r\n" + Section + "POS Back ?= . #B\r\n" + Section +
        "POS Lost ?= Nowhere\r\n" + Section +
        "&\r\n"
        "$$Cave\r\n"
        "Dark.\r\n" +
        Section + "SELECT Stay?\r\n" + Section + "POS Wait ?= Cave\r\n" + Section +
        "&\r\n"
        "$$Attic\r\n"
        "Nobody comes here.\r\n"
        "<END>\r\n";
    // Links are numbered from 0 in story order: Cave is 0, the four end shapes are 1 to 4, Nowhere
    // is 5 and the loop on Cave is 6. This is why the end shapes are t1 to t4.
    const std::string svg = RenderStoryMapSvg(ExtractStoryGraph(story));

    // The map sorts by title, so the comparison below does not depend on the order in which
    // Graphviz draws the nodes.
    std::map<std::string, std::string> nodes;
    for (const TSvgGroup& node : GroupsOfClass(svg, "node"))
        nodes[node.Title] = node.Markup;
    // Three sections, four end shapes, one missing marker.
    const std::vector<std::string> expectedNodes = {"m0", "s0", "s1", "s2", "t1", "t2", "t3", "t4"};
    std::vector<std::string> titles;
    for (const auto& node : nodes)
        titles.push_back(node.first);
    EXPECT_EQ(titles, expectedNodes);

    // A list, not a map, so that a second arrow between the same two nodes would not vanish.
    std::vector<std::string> edges;
    for (const TSvgGroup& edge : GroupsOfClass(svg, "edge"))
        edges.push_back(edge.Title);
    std::sort(edges.begin(), edges.end()); // Graphviz writes them in its own order
    EXPECT_EQ(edges, (std::vector<std::string>{"s0&#45;&gt;m0", "s0&#45;&gt;s1", "s0&#45;&gt;t1",
                                               "s0&#45;&gt;t2", "s0&#45;&gt;t3", "s0&#45;&gt;t4",
                                               "s1&#45;&gt;s1"}));

    EXPECT_NE(nodes["m0"].find("stroke=\"red\""), std::string::npos) << nodes["m0"];
    // Each line of a label is drawn as its own text element, so "missing" can be matched from
    // bracket to bracket.
    EXPECT_NE(nodes["m0"].find(">missing</text>"), std::string::npos) << nodes["m0"];
    // Attic is dashed because Cave closes with a full SELECT block and no option names Attic.
    // Start, the first section, and Cave, which has links, keep solid outlines.
    EXPECT_NE(nodes["s2"].find("stroke-dasharray"), std::string::npos) << nodes["s2"];
    EXPECT_EQ(nodes["s0"].find("stroke-dasharray"), std::string::npos) << nodes["s0"];
    EXPECT_EQ(nodes["s1"].find("stroke-dasharray"), std::string::npos) << nodes["s1"];
    EXPECT_NE(nodes["s0"].find(">Start</text>"), std::string::npos) << nodes["s0"];
    EXPECT_NE(nodes["s0"].find(">line 2, 4 words</text>"), std::string::npos) << nodes["s0"];
    EXPECT_NE(nodes["t1"].find(">letter.qor</text>"), std::string::npos) << nodes["t1"];
    EXPECT_NE(nodes["t3"].find(">END</text>"), std::string::npos) << nodes["t3"];
    // Arrow labels are not part of the node markup collected above, so the whole drawing is
    // searched.
    EXPECT_NE(svg.find(">North #N</text>"), std::string::npos);
}

TEST(StoryMapSvg, NamesWithQuotesAndEntitiesAreDrawnAsWritten) {
    // The name contains the four characters "&lt;" literally. They go into DOT as "&amp;lt;",
    // Graphviz decodes that once, and the SVG escapes it again, so a reader sees what the author
    // typed. The backslash is doubled for DOT and single again in the drawing.
    const std::string svg = RenderStoryMapSvg(ExtractStoryGraph("$$Say \"&lt;\" \\ \xE4\r\n"));
    EXPECT_NE(svg.find(">Say &quot;&amp;lt;&quot; \\ \xC3\xA4</text>"), std::string::npos) << svg;
}

TEST(StoryMapSvg, AnEmptyStoryIsAnEmptyDrawing) {
    const std::string svg = RenderStoryMapSvg(TStoryGraph{});
    // Without any section the result must still be an SVG document, not an empty string or an
    // error.
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_TRUE(GroupsOfClass(svg, "node").empty());
}

} // namespace
} // namespace qor
