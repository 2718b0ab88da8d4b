// Graphviz through libgvc: the DOT text read back, laid out by dot, drawn as SVG.
#include "StoryMapSvg.h"

#include "StoryMapDot.h"

#include <gvc.h>

#include <memory>
#include <stdexcept>

// The two plugin libraries the map needs, linked in rather than loaded from the
// plugin folder: loading them all through the installed configuration brings in
// the pango text plugin, which reads freed memory when a second context is made,
// and makes the drawing depend on the fonts installed. Text is measured with
// Graphviz's own estimates instead, so the same story gives the same SVG anywhere.
extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_core_LTX_library;
}

namespace qor {

namespace {

const lt_symlist_t MapPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
    {nullptr, nullptr},
};

struct TContextFree {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};
struct TGraphClose {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
struct TRenderDataFree {
    void operator()(char* data) const { gvFreeRenderData(data); }
};

// A laid-out graph, its layout freed before the graph is closed.
class TLayout {
public:
    TLayout(GVC_t* context, Agraph_t* graph) : context_(context), graph_(graph) {
        laidOut_ = gvLayout(context, graph, "dot") == 0;
    }
    ~TLayout() {
        if (laidOut_)
            gvFreeLayout(context_, graph_);
    }
    TLayout(const TLayout&) = delete;
    TLayout& operator=(const TLayout&) = delete;
    bool LaidOut() const { return laidOut_; }

private:
    GVC_t* context_;
    Agraph_t* graph_;
    bool laidOut_ = false;
};

} // namespace

std::string RenderStoryMapSvg(const TStoryGraph& storyGraph) {
    const std::string dot = StoryGraphToDot(storyGraph);
    const std::unique_ptr<GVC_t, TContextFree> context(gvContextPlugins(MapPlugins, 0));
    if (!context)
        throw std::runtime_error("Graphviz could not start");
    const std::unique_ptr<Agraph_t, TGraphClose> graph(agmemread(dot.c_str()));
    if (!graph)
        throw std::runtime_error("Graphviz could not read the story map");
    const TLayout layout(context.get(), graph.get());
    if (!layout.LaidOut())
        throw std::runtime_error("Graphviz could not lay out the story map");
    char* data = nullptr;
    unsigned int length = 0;
    const int status = gvRenderData(context.get(), graph.get(), "svg", &data, &length);
    const std::unique_ptr<char, TRenderDataFree> rendered(data);
    if (status != 0 || !data)
        throw std::runtime_error("Graphviz could not draw the story map");
    return std::string(data, length);
}

} // namespace qor
