#pragma once
// The story map laid out by Graphviz's dot layout and drawn as SVG.
#include "core/StoryGraph.h"

#include <string>

namespace qor {

// The SVG document of StoryGraphToDot(graph). Throws std::runtime_error when
// Graphviz refuses the graph.
std::string RenderStoryMapSvg(const TStoryGraph& graph);

} // namespace qor
