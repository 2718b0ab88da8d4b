// The story map's DOT text laid out by dot and drawn as SVG.
#include "StoryMapSvg.h"

#include "GraphvizLayout.h"
#include "StoryMapDot.h"

namespace qor {

std::string RenderStoryMapSvg(const TStoryGraph& storyGraph) {
    return TGraphvizLayout(StoryGraphToDot(storyGraph)).Render("svg");
}

} // namespace qor
