#pragma once
// The story map as Graphviz's dot layout places it, as plain data a window can
// draw and hit-test: where each box stands, the curve of each arrow and where
// its label sits, and the story line each of them belongs to.
//
// Lengths are in points (1/72 inch) as Graphviz gives them; the origin is the
// top left corner of the drawing and y grows downwards.
#include "core/StoryGraph.h"
#include "map/LayoutProcess.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qor {

struct TMapPoint {
    double X = 0;
    double Y = 0;
};

// The shape a node is drawn as (its DOT shape).
enum class TMapShape { Box, Note, Octagon, DoubleOctagon, Point };

// An option that ends in no section (a script command, the terminator or a
// missing marker), folded into its section's box as a small mark of its own.
struct TMapBadge {
    std::size_t Link = 0; // index into TStoryGraph::Links
    std::string Text;     // UTF-8: "OPEN", "CLOSE", "END", "." or the missing name
    std::string ToolTip;  // UTF-8: the option's description and where it ends
    TMapPoint Center;
    double Width = 0;
    double Height = 0;
    double FontSize = 8;
    bool Missing = false; // a missing marker, drawn red
    int Line = 0;         // the option's "§POS" line
};

struct TMapNode {
    // The DOT node name: "s<section>", "m<missing>" or "t<link>"; "more" for the
    // mark of the sections a neighbourhood leaves out.
    std::string Name;
    std::string Label; // UTF-8, lines separated by "\n"; empty for the terminator's dot
    TMapShape Shape = TMapShape::Box;
    TMapPoint Center;
    double Width = 0;
    double Height = 0;
    double FontSize = 10;
    bool Dashed = false;   // an unreachable section
    bool NoWayOut = false; // a section from which no ending can be reached
    bool Missing = false;  // a missing marker, drawn red
    // The line a click on the node goes to: a section's marker line; for a
    // missing marker or an end shape, the "§POS" line of the first option
    // leading there.
    int Line = 0;
    std::vector<TMapBadge> Badges; // inside the box, along its bottom
};

// The fill of a section from which no ending can be reached, in SVG's notation.
constexpr const char* NoWayOutFill = "#ffd699";

struct TMapEdge {
    std::size_t Link = 0; // index into TStoryGraph::Links
    // A cubic Bézier curve: the start point, then three points per segment.
    std::vector<TMapPoint> Curve;
    // The arrow head runs from the curve's last point to this tip.
    bool HasArrowHead = false;
    TMapPoint ArrowTip;
    std::string Label; // UTF-8; empty for none
    TMapPoint LabelCenter;
    double LabelWidth = 0;
    double LabelHeight = 0;
    double FontSize = 9;
    bool Missing = false; // leads to a missing marker, drawn red
    int Line = 0;         // the option's "§POS" line
};

struct TStoryMapLayout {
    double Width = 0;
    double Height = 0;
    std::vector<TMapNode> Nodes;
    std::vector<TMapEdge> Edges; // in the order of the graph's links
    // A neighbourhood: its middle section (an index into TStoryGraph::Sections) and
    // how many sections within reach it leaves out. A whole map has NoSection, or
    // the section a window keeps in view.
    static constexpr std::size_t NoSection = static_cast<std::size_t>(-1);
    std::size_t Focus = NoSection;
    std::size_t More = 0;
};

// Lays out StoryGraphToDot(graph), every end shape a node of its own, with dot, in a child process
// (LayoutProcess.h). Throws ELayoutTimeout or ELayoutCancelled when `run` ends it early, and
// std::runtime_error when Graphviz refuses the graph. Safe to call from any thread.
TStoryMapLayout LayOutStoryMap(const TStoryGraph& graph, const TLayoutRun& run = {});

// The map of `graph` from the records qor-map-layout wrote for its DOT text
// (LayoutRecords.h). Throws std::runtime_error when they do not fit the graph.
TStoryMapLayout ReadStoryMapLayout(const TStoryGraph& graph, const std::string& records);

// The section `section` and its neighbours (map/StoryNeighbourhood.h) as a flow
// chart: arrows labelled, end shapes and missing markers folded into badges, and a
// "more" node when the neighbourhood was cut short. dot lays out a small one; a
// large one, which would take dot minutes, stands in layers like the whole story.
// Throws as LayOutStoryMap does.
TStoryMapLayout LayOutNeighbourhood(const TStoryGraph& graph, std::size_t section,
                                    const TLayoutRun& run = {});

// Every section in layers (igraph's Sugiyama layout, in qor-map-layout), end shapes
// and missing markers folded into badges, arrows drawn as straight segments without
// labels: the map of a story of thousands of sections in a second. Throws as
// LayOutStoryMap does.
TStoryMapLayout LayOutWholeStory(const TStoryGraph& graph, const TLayoutRun& run = {});

} // namespace qor
