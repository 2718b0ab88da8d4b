#pragma once
// The story map drawn as SVG: either Graphviz's own drawing of the full DOT text,
// or the drawing of a laid-out map as the map dock shows it, with badges.
#include "core/StoryGraph.h"
#include "map/LayoutProcess.h"
#include "map/StoryMapLayout.h"

#include <string>

namespace qor {

// The SVG document of StoryGraphToDot(graph), drawn in a child process
// (LayoutProcess.h). Throws ELayoutTimeout or ELayoutCancelled when `run` ends it
// early, and std::runtime_error when Graphviz refuses the graph.
std::string RenderStoryMapSvg(const TStoryGraph& graph, const TLayoutRun& run = {});

// The SVG document of `layout`: a group of class "node" per box titled with its
// node name, holding groups of class "badge"; a group of class "edge" per arrow
// titled "FROM->TO" by node names.
std::string StoryMapLayoutSvg(const TStoryGraph& graph, const TStoryMapLayout& layout);

} // namespace qor
