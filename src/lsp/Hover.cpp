// Hover on a marker or a link target: the section's words, its links in, the
// fewest choices that reach it from the start and whether anything leads there.
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>
#include <deque>

namespace qor::lsp {

namespace {

// The fewest options picked from the first section to each section, along the
// graph's links (-1: none leads there). The core's flow reader, once it gives
// paths with the run-on from one section into the next, answers this instead.
std::vector<int> FewestChoices(const TStoryGraph& graph) {
    std::vector<int> choices(graph.Sections.size(), -1);
    if (graph.Sections.empty())
        return choices;
    std::vector<std::vector<std::size_t>> next(graph.Sections.size());
    for (const TStoryLink& link : graph.Links)
        if (link.Kind == TLinkKind::Section && link.From < next.size() && link.To < next.size())
            next[link.From].push_back(link.To);
    std::deque<std::size_t> queue{0};
    choices[0] = 0;
    while (!queue.empty()) {
        const std::size_t from = queue.front();
        queue.pop_front();
        for (const std::size_t to : next[from])
            if (choices[to] < 0) {
                choices[to] = choices[from] + 1;
                queue.push_back(to);
            }
    }
    return choices;
}

} // namespace

json Hover(const TRequestPlace& place, const TPosition& position) {
    const std::optional<std::size_t> found = SectionNamedAt(place, position);
    if (!found)
        return nullptr;
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::size_t section = *found;
    const TStorySection& about = analysis.Graph.Sections[section];
    const int choices = FewestChoices(analysis.Graph)[section];
    const bool unreachable = std::binary_search(analysis.Graph.Unreachable.begin(),
                                                analysis.Graph.Unreachable.end(), section);
    std::string text =
        "**$$" + Windows1252ToUtf8(about.Name) + "** (line " + std::to_string(about.Line) + ")\n\n";
    text += "- reader words: " + std::to_string(about.Words) + "\n";
    text += "- links in: " + std::to_string(analysis.LinksIn[section]) + "\n";
    text += choices >= 0 ? "- fewest choices from the start: " + std::to_string(choices) + "\n"
                         : "- no chain of choices from the start leads here\n";
    text +=
        unreachable ? "- unreachable: no option of another section links here\n" : "- reachable\n";
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

} // namespace qor::lsp
