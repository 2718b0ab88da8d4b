// Maps of sections only: end shapes and missing markers folded into badges, laid
// out by dot around one section and by the layered layout for the whole story,
// through the real qor-map-layout.
#include "map/FoldedStoryMap.h"
#include "map/StoryMapLayout.h"
#include "map/StoryMapSvg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace qor {
namespace {

// The section sign as its single Windows-1252 byte, since the graph is extracted from the story's
// stored bytes and not from UTF-8.
const std::string Section = "\xA7";

// Line numbers:       1         2           3             4
const std::string Story = "<BODY>\r\n$$Start\r\nTwo words.\r\n" + Section + "SELECT Where?\r\n" +
                          // 5
                          Section + "POS North ?= Cave #N\r\n" +
                          // 6
                          Section + "POS Read ?= %%OPEN <letter.qor>\r\n" +
                          // 7, 8, 9
                          Section + "POS Shut ?= %%CLOSE\r\n" + Section + "POS Quit ?= %%END\r\n" +
                          Section + "POS Back ?= .\r\n" +
                          // 10, 11
                          Section + "POS Lost ?= Nowhere\r\n" + Section + "&\r\n" +
                          // 12, 13, 14, 15, 16: reading cannot run on from the
                          // Cave's choice into the Attic
                          "$$Cave\r\nDark.\r\n" + Section + "SELECT Again?\r\n" + Section +
                          "POS Loop ?= Cave\r\n" + Section + "&\r\n" +
                          // 17, 18
                          "$$Attic\r\nNobody comes here.\r\n";

// The slack widens the box on each side to forgive rounding. A negative one shrinks it, which lets
// a test show that a point lies on the border and not deeper inside.
bool Inside(const TMapPoint& p, const TMapNode& node, double slack) {
    return std::abs(p.X - node.Center.X) <= node.Width / 2 + slack &&
           std::abs(p.Y - node.Center.Y) <= node.Height / 2 + slack;
}

bool Overlap(double ax, double ay, double aw, double ah, double bx, double by, double bw,
             double bh) {
    // Two boxes overlap when their centres are closer than half their summed sizes on both axes.
    // Boxes that merely touch do not: widths 10 and 6 at a distance of 8 give 8 < 8, which is
    // false.
    return std::abs(ax - bx) < (aw + bw) / 2 && std::abs(ay - by) < (ah + bh) / 2;
}

// Badges stand inside their box, clear of one another and of its label.
void ExpectBadgesInside(const TMapNode& node) {
    SCOPED_TRACE(node.Name);
    for (const TMapBadge& badge : node.Badges) {
        // Upper left and lower right corner are enough, because the boxes are parallel to the
        // axes.
        EXPECT_TRUE(Inside({badge.Center.X - badge.Width / 2, badge.Center.Y - badge.Height / 2},
                           node, 0.01));
        EXPECT_TRUE(Inside({badge.Center.X + badge.Width / 2, badge.Center.Y + badge.Height / 2},
                           node, 0.01));
        // Y grows downwards, so a larger value is lower on the map.
        EXPECT_GT(badge.Center.Y, node.Center.Y); // below the label
        // A badge is told from itself by its address, so two badges with equal contents are still
        // compared with each other.
        for (const TMapBadge& other : node.Badges)
            if (&other != &badge)
                EXPECT_FALSE(Overlap(badge.Center.X, badge.Center.Y, badge.Width, badge.Height,
                                     other.Center.X, other.Center.Y, other.Width, other.Height));
    }
}

TEST(FoldedStoryMap, EndShapesAndMissingMarkersBecomeBadgesOfTheirSection) {
    const TStoryGraph graph = ExtractStoryGraph(Story);
    const TMapPlan plan = PlanWholeStory(graph);
    // Links are numbered in story order: North is 0, Read to Lost are 1 to 5, and Loop is 6. Those
    // five lead to no section, so the plan leaves them to the badges.
    EXPECT_EQ(plan.Links, (std::vector<std::size_t>{0, 6})); // North and Loop
    const std::vector<TMapNode> boxes = SizeBoxes(graph, plan);
    ASSERT_EQ(boxes.size(), 3u);
    struct TBadge {
        const char* Text;
        int Line;
        bool Missing;
        const char* ToolTip;
    };
    // Badges follow the order of the options and keep the option's line, counted from 1. The tool
    // tip gives the option, its target and, where there is more to say, a third line with the
    // letter's file or "missing".
    const TBadge expected[] = {{"OPEN", 6, false, "Read\n\u2192 OPEN\nletter.qor"},
                               {"CLOSE", 7, false, "Shut\n\u2192 CLOSE"},
                               {"END", 8, false, "Quit\n\u2192 END"},
                               {"\u2022", 9, false, "Back\n\u2192 ."},
                               {"Nowhere?", 10, true, "Lost\n\u2192 Nowhere\nmissing"}};
    const TMapNode& start = boxes[0];
    // An ASSERT, since the loop indexes both lists with the same number.
    ASSERT_EQ(start.Badges.size(), std::size(expected));
    for (std::size_t b = 0; b < start.Badges.size(); ++b) {
        SCOPED_TRACE(expected[b].Text);
        EXPECT_EQ(start.Badges[b].Text, expected[b].Text);
        EXPECT_EQ(start.Badges[b].Line, expected[b].Line);
        EXPECT_EQ(start.Badges[b].Missing, expected[b].Missing);
        EXPECT_EQ(start.Badges[b].ToolTip, expected[b].ToolTip);
    }
    // The boxes stand in section order: Start, Cave, Attic. The Cave's only link goes to a
    // section, so it has no badge.
    EXPECT_TRUE(boxes[1].Badges.empty());
    EXPECT_TRUE(boxes[2].Dashed); // the unreachable Attic
    // The box has room for its badges below its label.
    EXPECT_GT(start.Height, boxes[1].Height);

    // dot is given the sections alone.
    const std::string dot = FoldedMapToDot(graph, plan, boxes);
    EXPECT_EQ(dot.find(" t"), std::string::npos);
    EXPECT_EQ(dot.find(" m0"), std::string::npos);
    // The two planned links as dot sees them, the second being the Cave's loop to itself.
    EXPECT_NE(dot.find("  s0 -> s1;\n"), std::string::npos);
    EXPECT_NE(dot.find("  s1 -> s1;\n"), std::string::npos);
}

TEST(FoldedStoryMap, ANeighbourhoodIsLaidOutByDotWithLabelledArrowsAndBadges) {
    const TStoryGraph graph = ExtractStoryGraph(Story);
    // Section 1 is the Cave, so Start comes in as the section that links to it.
    const TStoryMapLayout map = LayOutNeighbourhood(graph, 1);
    EXPECT_EQ(map.Focus, 1u);
    EXPECT_EQ(map.More, 0u);
    // Collected by name, so the checks do not depend on the order in which the nodes come back.
    std::map<std::string, TMapNode> nodes;
    for (const TMapNode& node : map.Nodes)
        nodes[node.Name] = node;
    ASSERT_EQ(nodes.size(), 2u); // Cave and Start; the Attic is no neighbour
    ASSERT_EQ(nodes.count("s0"), 1u);
    EXPECT_EQ(nodes["s0"].Badges.size(), 5u);
    for (const auto& [name, node] : nodes)
        ExpectBadgesInside(node);
    // North and the Cave's loop; the links behind the five badges draw no arrow.
    ASSERT_EQ(map.Edges.size(), 2u);
    EXPECT_EQ(map.Edges[0].Link, 0u);
    // The label joins the option's text and the key suffix taken from its target, "Cave #N".
    EXPECT_EQ(map.Edges[0].Label, "North #N");
    EXPECT_EQ(map.Edges[0].Line, 5);
    // The arrow has to leave the box of Start and end at the Cave. The slack of 1 is far wider
    // than for badges, since the curve's ends need not meet the border exactly.
    EXPECT_TRUE(Inside(map.Edges[0].Curve.front(), nodes["s0"], 1));
    EXPECT_TRUE(Inside(map.Edges[0].ArrowTip, nodes["s1"], 1));
}

// A hub of 120 rooms: too many for dot, laid out in layers.
TEST(FoldedStoryMap, ANeighbourhoodCutShortShowsHowManyItLeftOut) {
    std::string story = "<BODY>\r\n$$Hub\r\n";
    for (int i = 0; i < 120; ++i)
        story += Section + "POS Go ?= Room" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 120; ++i)
        story += "$$Room" + std::to_string(i) + "\r\nA room.\r\n";
    const TStoryMapLayout map = LayOutNeighbourhood(ExtractStoryGraph(story), 0);
    // Of the 120 rooms 99 are shown, and 120 - 99 = 21 are left out. With the hub and the box that
    // stands for the rest this makes 1 + 99 + 1 = 101 nodes.
    EXPECT_EQ(map.More, 21u);
    ASSERT_EQ(map.Nodes.size(), 101u);
    EXPECT_EQ(map.Nodes.back().Name, "more");
    EXPECT_EQ(map.Nodes.back().Label, "+21 more");
    // One arrow for each room shown; the box for the rest has none.
    ASSERT_EQ(map.Edges.size(), 99u);
    for (const TMapEdge& edge : map.Edges)
        EXPECT_EQ(edge.Label, "Go");
}

TEST(FoldedStoryMap, TheWholeStoryStandsInLayersWithArrowsFromBoxToBox) {
    // Two connected parts and a lone section, with a loop and a link back.
    const std::string story = "<BODY>\r\n$$A\r\n" + Section + "POS x ?= B\r\n" + Section +
                              "POS y ?= C\r\n" + Section + "POS z ?= %%END\r\n" + "$$B\r\n" +
                              Section + "POS x ?= C\r\n" + "$$C\r\n" + Section +
                              "POS back ?= A\r\n" + Section + "POS stay ?= C\r\n" + "$$D\r\n" +
                              Section + "POS x ?= E\r\n" + "$$E\r\nEnd.\r\n" + "$$F\r\nAlone.\r\n";
    const TStoryGraph graph = ExtractStoryGraph(story);
    const TStoryMapLayout map = LayOutWholeStory(graph);
    ASSERT_EQ(map.Nodes.size(), 6u);
    // A map of the whole story is not centred on any section.
    EXPECT_EQ(map.Focus, TStoryMapLayout::NoSection);
    for (std::size_t a = 0; a < map.Nodes.size(); ++a) {
        const TMapNode& node = map.Nodes[a];
        // Nodes stand in section order, which the checks of the arrows below need when they use a
        // link's section numbers as node indexes.
        EXPECT_EQ(node.Name, "s" + std::to_string(a));
        // The box has to lie within the map's area, from 0 to its width and height, with a little
        // room for rounding.
        EXPECT_GE(node.Center.X - node.Width / 2, -0.01);
        EXPECT_GE(node.Center.Y - node.Height / 2, -0.01);
        EXPECT_LE(node.Center.X + node.Width / 2, map.Width + 0.01);
        EXPECT_LE(node.Center.Y + node.Height / 2, map.Height + 0.01);
        ExpectBadgesInside(node);
        // Starting behind the current node compares each pair once and no box with itself.
        for (std::size_t b = a + 1; b < map.Nodes.size(); ++b)
            EXPECT_FALSE(Overlap(node.Center.X, node.Center.Y, node.Width, node.Height,
                                 map.Nodes[b].Center.X, map.Nodes[b].Center.Y, map.Nodes[b].Width,
                                 map.Nodes[b].Height))
                << node.Name << " " << map.Nodes[b].Name;
    }
    // The option z of A leads to an ending and so becomes its badge.
    EXPECT_EQ(map.Nodes[0].Badges.size(), 1u);
    // Layers run downwards by the fewest options from a start: A above B and C,
    // which stand side by side; D above E.
    EXPECT_LT(map.Nodes[0].Center.Y, map.Nodes[1].Center.Y);
    EXPECT_EQ(map.Nodes[1].Center.Y, map.Nodes[2].Center.Y);
    EXPECT_LT(map.Nodes[3].Center.Y, map.Nodes[4].Center.Y);
    // A to B and C, B to C, C back to A and to itself, and D to E. The seventh link, to the
    // ending, has no arrow.
    ASSERT_EQ(map.Edges.size(), 6u);
    for (const TMapEdge& edge : map.Edges) {
        // The arrow refers to its link by number, because the graph also counts the link to the
        // ending and so the two lists do not run in step.
        const TStoryLink& link = graph.Links[edge.Link];
        SCOPED_TRACE(link.Line);
        // Unlike in a neighbourhood, arrows in the whole map carry no option texts.
        EXPECT_TRUE(edge.Label.empty());
        ASSERT_GE(edge.Curve.size(), 4u);
        // The curve is a chain of cubic Bézier pieces: one starting point and three more for each
        // piece, so 4, 7, 10 and so on.
        EXPECT_EQ((edge.Curve.size() - 1) % 3, 0u);
        EXPECT_TRUE(Inside(edge.Curve.front(), map.Nodes[link.From], 0.5));
        EXPECT_TRUE(Inside(edge.ArrowTip, map.Nodes[link.To], 0.5));
        // Inside the box widened by half a unit but outside the box shrunk by as much: the tip
        // touches the border.
        EXPECT_FALSE(Inside(edge.ArrowTip, map.Nodes[link.To], -0.5)); // on the border
    }

    const std::string svg = StoryMapLayoutSvg(graph, map);
    EXPECT_NE(svg.find("<title>s5</title>"), std::string::npos);
    // The arrow's name contains ">", which has to be escaped in the SVG.
    EXPECT_NE(svg.find("<title>s0-&gt;s1</title>"), std::string::npos);
    EXPECT_NE(svg.find("<g class=\"badge\">\n<title>z\n\u2192 END</title>"), std::string::npos);
}

TEST(FoldedStoryMap, AnEmptyStoryIsAnEmptyWholeMap) {
    // A graph without sections has to give an empty map, not a failure.
    const TStoryMapLayout map = LayOutWholeStory(TStoryGraph{});
    EXPECT_TRUE(map.Nodes.empty());
    EXPECT_TRUE(map.Edges.empty());
}

// A loop that no ending can be left from is filled in its own colour, in the
// editor's scene and in the SVG alike; a section with a way out is not.
TEST(FoldedStoryMap, SectionsWithNoWayOutAreMarked) {
    // Both options of the Maze lead back into it, while the Hall also has a loop-free option to an
    // ending.
    const std::string story = "<BODY>\r\n"
                              "$$Hall\r\n"
                              "\xA7SELECT Where?\r\n"
                              "\xA7POS Maze ?= Maze\r\n"
                              "\xA7POS Leave ?= %%END\r\n"
                              "\xA7&\r\n"
                              "$$Maze\r\n"
                              "\xA7SELECT Again?\r\n"
                              "\xA7POS Left ?= Maze\r\n"
                              "\xA7POS Right ?= Maze\r\n"
                              "\xA7&\r\n"
                              "<END>\r\n";
    const TStoryGraph graph = ExtractStoryGraph(story);
    ASSERT_EQ(graph.Sections.size(), 2u);
    // Holds section numbers, so 1 is the Maze.
    EXPECT_EQ(graph.NoWayOut, (std::vector<std::size_t>{1}));
    const std::vector<TMapNode> boxes = SizeBoxes(graph, PlanWholeStory(graph));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0].NoWayOut);
    EXPECT_TRUE(boxes[1].NoWayOut);
    // A layout filled by hand is enough here: the colour depends on the boxes, so neither arrows
    // nor positions are needed.
    TStoryMapLayout map;
    map.Nodes = boxes;
    const std::string svg = StoryMapLayoutSvg(graph, map);
    const std::string filled = std::string("fill=\"") + NoWayOutFill + "\"";
    const std::size_t first = svg.find(filled);
    // Has to stop the test, because npos + 1 wraps around to 0 and the next search would start
    // from the beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(svg.find(filled, first + 1), std::string::npos); // Maze alone
    // The colour appears behind the title of s1 and so belongs to the Maze. Were the title absent,
    // find would return npos and the check would fail.
    EXPECT_GT(first, svg.find("<title>s1</title>"));
}

} // namespace
} // namespace qor
