// The story map's DOT text laid out by dot and drawn as SVG by qor-map-layout.
#include "StoryMapSvg.h"

#include "StoryMapDot.h"

namespace qor {

std::string RenderStoryMapSvg(const TStoryGraph& storyGraph, const TLayoutRun& run) {
    return RunLayoutProgram(run, "svg", StoryGraphToDot(storyGraph));
}

} // namespace qor
