#pragma once
// One run of Graphviz's dot layout over DOT text, with the context, the graph and
// the layout freed in the right order. Each run has a context of its own, but the
// DOT reader and the layout keep global state, so runs in different threads take
// turns: a run holds a lock of the whole process from start to end.
#include <mutex>
#include <string>

struct Agraph_s;
struct GVC_s;

namespace qor {

class TGraphvizLayout {
public:
    // Reads `dot` and lays it out. Throws std::runtime_error when Graphviz
    // refuses the text or the layout.
    explicit TGraphvizLayout(const std::string& dot);
    ~TGraphvizLayout();
    TGraphvizLayout(const TGraphvizLayout&) = delete;
    TGraphvizLayout& operator=(const TGraphvizLayout&) = delete;

    GVC_s* Context() const { return context_; }
    Agraph_s* Graph() const { return graph_; }

    // The drawing in `format` ("svg", ...) as Graphviz renders it.
    std::string Render(const char* format) const;

private:
    std::unique_lock<std::mutex> turn_;
    GVC_s* context_ = nullptr;
    Agraph_s* graph_ = nullptr;
};

} // namespace qor
