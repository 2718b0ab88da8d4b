#pragma once
// The story map laid out by Graphviz's dot layout and drawn as SVG.
#include "core/StoryGraph.h"
#include "map/LayoutProcess.h"

#include <string>

namespace qor {

// The SVG document of StoryGraphToDot(graph), drawn in a child process
// (LayoutProcess.h). Throws ELayoutTimeout or ELayoutCancelled when `run` ends it
// early, and std::runtime_error when Graphviz refuses the graph.
std::string RenderStoryMapSvg(const TStoryGraph& graph, const TLayoutRun& run = {});

} // namespace qor
