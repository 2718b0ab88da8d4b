#pragma once
// The story map with sections only: each option that ends in no section (a script
// command, the terminator, a missing marker) becomes a badge inside its section's
// box, so that the layout places boxes and section-to-section arrows alone. The
// boxes are sized here, from estimated text widths, so that either layout (dot or
// the layered one) can place them as they are.
#include "core/StoryGraph.h"
#include "map/StoryMapLayout.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qor {

// What a folded map shows.
struct TMapPlan {
    std::vector<std::size_t> Sections; // the boxes, as indexes into the graph's sections
    std::vector<std::size_t> Links;    // the arrows: links between those boxes, in text order
    bool Labels = true;                // arrows carry the option's text
    std::size_t More = 0;              // sections left out, shown as one "more" node
    std::size_t Focus = TStoryMapLayout::NoSection;
};

// Every section and every link between sections.
TMapPlan PlanWholeStory(const TStoryGraph& graph);
// The neighbourhood of `section` (FindNeighbourhood) with the links inside it.
TMapPlan PlanNeighbourhood(const TStoryGraph& graph, std::size_t section);

// The boxes of `plan`, in its order and then the "more" node if any: labels,
// sizes, lines, and badges placed relative to a box centred on (0, 0).
std::vector<TMapNode> SizeBoxes(const TStoryGraph& graph, const TMapPlan& plan);

// The width of `utf8` at `fontSize` points as the map estimates it (the widest line).
double EstimatedTextWidth(const std::string& utf8, double fontSize);

// DOT text of the plan for dot: fixed-size boxes named as in StoryMapDot.h, the
// arrows in the plan's order.
std::string FoldedMapToDot(const TStoryGraph& graph, const TMapPlan& plan,
                           const std::vector<TMapNode>& boxes);

// The input of qor-map-layout's "layered" mode (LayoutRecords.h): box sizes and
// arrows by box number.
std::string FoldedMapToLayers(const TStoryGraph& graph, const TMapPlan& plan,
                              const std::vector<TMapNode>& boxes);

} // namespace qor
