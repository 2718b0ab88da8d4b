// The story map's geometry as read back from Graphviz: every box and arrow of the
// DOT text, where dot placed them, and the story line each belongs to.
#include "map/StoryMapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace qor {
namespace {

// The section sign as a single Latin-1 byte. Kept as its own string, it cannot run into the text
// after it: a hex escape swallows every following hex digit, so a letter from A to F would change
// the byte. Story is built from it and must stay below it, as globals in one file are initialised
// in order.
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
                          // 12, 13, 14
                          "$$Cave\r\nDark.\r\n" + Section + "POS Loop ?= Cave\r\n" +
                          // 15, 16
                          "$$Attic\r\nNobody comes here.\r\n";

// The slack widens the box on every side, or shrinks it when negative. For a node 40 wide, a slack
// of 2 accepts points up to 22 from the centre across, and -2 only up to 18.
bool Inside(const TMapPoint& p, const TMapNode& node, double slack) {
    return std::abs(p.X - node.Center.X) <= node.Width / 2 + slack &&
           std::abs(p.Y - node.Center.Y) <= node.Height / 2 + slack;
}

// Boxes overlap only if they do so on both axes. Touching is allowed: two boxes 40 wide with
// centres 40 apart do not overlap.
bool Overlap(const TMapNode& a, const TMapNode& b) {
    return std::abs(a.Center.X - b.Center.X) < (a.Width + b.Width) / 2 &&
           std::abs(a.Center.Y - b.Center.Y) < (a.Height + b.Height) / 2;
}

class StoryMapLayoutTest : public ::testing::Test {
protected:
    // The whole path runs for each test, from the story text through the graph to the layout. The
    // map gives access by DOT name, and a name met twice would keep only its last node.
    void SetUp() override {
        graph_ = ExtractStoryGraph(Story);
        layout_ = LayOutStoryMap(graph_);
        for (const TMapNode& node : layout_.Nodes)
            nodes_[node.Name] = node;
    }
    // The end node of a link, by the DOT names.
    const TMapNode& EndOf(std::size_t l) {
        // Sections are numbered by their place in the graph, but end shapes by the link that leads
        // to them: Read is link 1, so its note is t1. A single missing marker is enough here
        // because Nowhere is the story's only unknown target.
        const TStoryLink& link = graph_.Links[l];
        switch (link.Kind) {
        case TLinkKind::Section:
            return nodes_.at("s" + std::to_string(link.To));
        case TLinkKind::Missing:
            return nodes_.at("m0");
        default:
            return nodes_.at("t" + std::to_string(l));
        }
    }

    TStoryGraph graph_;
    TStoryMapLayout layout_;
    std::map<std::string, TMapNode> nodes_;
};

TEST_F(StoryMapLayoutTest, EveryNodeIsDescribedWithTheLineAClickGoesTo) {
    struct TExpected {
        const char* Name;
        TMapShape Shape;
        const char* Label;
        int Line;
        bool Dashed, Missing;
    };
    const TExpected expected[] = {
        {"s0", TMapShape::Box, "Start\nline 2, 2 words", 2, false, false},
        {"s1", TMapShape::Box, "Cave\nline 12, 1 word", 12, false, false},
        // Reading runs on from Cave into Attic: reached, so not dashed.
        {"s2", TMapShape::Box, "Attic\nline 15, 3 words", 15, false, false},
        {"m0", TMapShape::Box, "Nowhere\nmissing", 10, false, true},
        {"t1", TMapShape::Note, "OPEN\nletter.qor", 6, false, false},
        {"t2", TMapShape::Octagon, "CLOSE", 7, false, false},
        {"t3", TMapShape::DoubleOctagon, "END", 8, false, false},
        {"t4", TMapShape::Point, "", 9, false, false},
    };
    // The equal count, together with each name being found below, shows that there are no extra
    // nodes.
    ASSERT_EQ(layout_.Nodes.size(), std::size(expected));
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Name);
        // This has to come before the lookup, since operator[] would quietly add an empty node for
        // an unknown name.
        ASSERT_EQ(nodes_.count(e.Name), 1u);
        const TMapNode& node = nodes_[e.Name];
        EXPECT_EQ(node.Shape, e.Shape);
        EXPECT_EQ(node.Label, e.Label);
        EXPECT_EQ(node.Line, e.Line);
        EXPECT_EQ(node.Dashed, e.Dashed);
        EXPECT_EQ(node.Missing, e.Missing);
    }
}

TEST_F(StoryMapLayoutTest, BoxesLieInTheDrawingWithoutOverlapping) {
    EXPECT_GT(layout_.Width, 0);
    EXPECT_GT(layout_.Height, 0);
    for (const TMapNode& node : layout_.Nodes) {
        SCOPED_TRACE(node.Name);
        EXPECT_GT(node.Width, 0);
        EXPECT_GT(node.Height, 0);
        // The half unit here and below leaves room for rounding at the drawing's edges.
        EXPECT_GE(node.Center.X - node.Width / 2, -0.5);
        EXPECT_GE(node.Center.Y - node.Height / 2, -0.5);
        EXPECT_LE(node.Center.X + node.Width / 2, layout_.Width + 0.5);
        EXPECT_LE(node.Center.Y + node.Height / 2, layout_.Height + 0.5);
        for (const TMapNode& other : layout_.Nodes) {
            // A node always overlaps itself, so it is skipped by name.
            if (other.Name != node.Name) {
                EXPECT_FALSE(Overlap(node, other)) << other.Name;
            }
        }
    }
    // dot ranks downwards: the first section stands above those it leads to.
    EXPECT_LT(nodes_["s0"].Center.Y, nodes_["s1"].Center.Y);
    // A smaller Y is higher up in this layout, whereas Graphviz's own coordinates grow upwards.
    EXPECT_LT(nodes_["s0"].Center.Y, nodes_["t2"].Center.Y);
}

TEST_F(StoryMapLayoutTest, ArrowsRunFromTheirSectionToTheirEndWithTheirLabel) {
    ASSERT_EQ(layout_.Edges.size(), graph_.Links.size());
    // In the order of the story's options, which is also the order of links and edges. An option's
    // key follows its description, as in "North #N".
    const char* const labels[] = {"North #N", "Read", "Shut", "Quit", "Back", "Lost", "Loop"};
    for (std::size_t l = 0; l < layout_.Edges.size(); ++l) {
        const TMapEdge& edge = layout_.Edges[l];
        SCOPED_TRACE(labels[l]);
        EXPECT_EQ(edge.Link, l);
        EXPECT_EQ(edge.Line, graph_.Links[l].Line);
        EXPECT_EQ(edge.Label, labels[l]);
        EXPECT_EQ(edge.Missing, graph_.Links[l].Kind == TLinkKind::Missing);
        ASSERT_GE(edge.Curve.size(), 4u);
        // The curve is a chain of cubic Bézier pieces: one start point, then three more for each
        // piece, so 4, 7, 10 and so on.
        EXPECT_EQ(edge.Curve.size() % 3, 1u);
        ASSERT_TRUE(edge.HasArrowHead);
        const TMapNode& from = nodes_.at("s" + std::to_string(graph_.Links[l].From));
        const TMapNode& to = EndOf(l);
        EXPECT_TRUE(Inside(edge.Curve.front(), from, 2)) << from.Name;
        EXPECT_TRUE(Inside(edge.ArrowTip, to, 2)) << to.Name;
        if (to.Shape == TMapShape::Box) { // other shapes cut the box's corners
            // With the check above, this holds the tip to within 2 units of the outline on either
            // side. An arrow running on towards the centre would fail.
            EXPECT_FALSE(Inside(edge.ArrowTip, to, -2)) << "the tip touches the outline";
        }
        EXPECT_GT(edge.LabelWidth, 0);
        // No node may cover the middle of a label, including nodes that the arrow does not touch.
        for (const TMapNode& node : layout_.Nodes)
            EXPECT_FALSE(Inside(edge.LabelCenter, node, 0)) << node.Name;
    }
}

TEST(StoryMapLayout, AnEmptyStoryHasNothingToDraw) {
    const TStoryMapLayout layout = LayOutStoryMap(TStoryGraph{});
    EXPECT_TRUE(layout.Nodes.empty());
    EXPECT_TRUE(layout.Edges.empty());
}

TEST(StoryMapLayout, AnOptionWithoutDescriptionOrKeyHasAnUnlabelledArrow) {
    const TStoryGraph graph = ExtractStoryGraph("$$A\r\n" + Section + "POS ?= B\r\n$$B\r\n");
    const TStoryMapLayout layout = LayOutStoryMap(graph);
    ASSERT_EQ(layout.Edges.size(), 1u);
    EXPECT_TRUE(layout.Edges[0].Label.empty());
    EXPECT_EQ(layout.Edges[0].Line, 2);
}

} // namespace
} // namespace qor
