// Graphviz through libgvc: DOT text read back and laid out by dot.
#include "GraphvizLayout.h"

#include <gvc.h>

#include <memory>
#include <stdexcept>

// The two plugin libraries the map needs, linked in rather than loaded from the
// plugin folder: loading them all through the installed configuration brings in
// the pango text plugin, which reads freed memory when a second context is made,
// and makes the drawing depend on the fonts installed. Text is measured with
// Graphviz's own estimates instead, so the same story gives the same drawing
// anywhere.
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

std::mutex GraphvizTurn;

struct TRenderDataFree {
    void operator()(char* data) const { gvFreeRenderData(data); }
};

} // namespace

TGraphvizLayout::TGraphvizLayout(const std::string& dot) : turn_(GraphvizTurn) {
    context_ = gvContextPlugins(MapPlugins, 0);
    if (!context_)
        throw std::runtime_error("Graphviz could not start");
    graph_ = agmemread(dot.c_str());
    if (!graph_) {
        gvFreeContext(context_);
        throw std::runtime_error("Graphviz could not read the story map");
    }
    if (gvLayout(context_, graph_, "dot") != 0) {
        agclose(graph_);
        gvFreeContext(context_);
        throw std::runtime_error("Graphviz could not lay out the story map");
    }
}

TGraphvizLayout::~TGraphvizLayout() {
    gvFreeLayout(context_, graph_);
    agclose(graph_);
    gvFreeContext(context_);
}

std::string TGraphvizLayout::Render(const char* format) const {
    char* data = nullptr;
    unsigned int length = 0;
    const int status = gvRenderData(context_, graph_, format, &data, &length);
    const std::unique_ptr<char, TRenderDataFree> rendered(data);
    if (status != 0 || !data)
        throw std::runtime_error("Graphviz could not draw the story map");
    return std::string(data, length);
}

} // namespace qor
