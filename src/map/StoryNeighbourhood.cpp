// A breadth-first walk over the links, both ways, from the middle section.
#include "StoryNeighbourhood.h"

#include <algorithm>

namespace qor {

TNeighbourhood FindNeighbourhood(const TStoryGraph& graph, std::size_t section, std::size_t cap) {
    const std::size_t count = graph.Sections.size();
    TNeighbourhood result;
    // An unknown section gives an empty neighbourhood with More at 0.
    if (section >= count)
        return result;
    // Each section's neighbours in the order of the links, either way.
    std::vector<std::vector<std::size_t>> next(count);
    for (const TStoryLink& link : graph.Links)
        if (link.Kind == TLinkKind::Section && link.From != link.To) {
            // Two links between the same sections list the neighbour twice; the distance check
            // below admits it once.
            next[link.From].push_back(link.To);
            next[link.To].push_back(link.From);
        }
    std::vector<int> distance(count, -1);
    // Both the queue and the result: it grows while the loop walks it, hence the index, which
    // survives a reallocation.
    std::vector<std::size_t> reached = {section};
    distance[section] = 0;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const std::size_t at = reached[i];
        // Sections at the full reach are kept but not expanded.
        if (distance[at] == NeighbourhoodReach)
            continue;
        for (const std::size_t to : next[at])
            if (distance[to] < 0) {
                distance[to] = distance[at] + 1;
                reached.push_back(to);
            }
    }
    // A cap of 0 still keeps the middle section. With 130 reached and a cap of 100, More is 30.
    const std::size_t kept = std::min(reached.size(), std::max<std::size_t>(cap, 1));
    result.More = reached.size() - kept;
    reached.resize(kept);
    result.Sections = std::move(reached);
    return result;
}

std::size_t SectionAtLine(const TStoryGraph& graph, int line) {
    const auto after =
        std::upper_bound(graph.Sections.begin(), graph.Sections.end(), line,
                         [](int l, const TStorySection& section) { return l < section.Line; });
    return after == graph.Sections.begin()
               ? 0
               : static_cast<std::size_t>(after - graph.Sections.begin()) - 1;
}

} // namespace qor
