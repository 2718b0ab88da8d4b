#pragma once
// The part of a story around one section: what the map dock shows by default, so
// that a story of any size maps as fast as a small one.
#include "core/StoryGraph.h"

#include <cstddef>
#include <vector>

namespace qor {

// How far a neighbourhood reaches (links followed either way) and how many
// sections it holds at most.
constexpr int NeighbourhoodReach = 2;
constexpr std::size_t NeighbourhoodCap = 100;

struct TNeighbourhood {
    // The sections shown: the middle one first, then those one link away, then
    // those two away; within a distance, in the order the links reach them.
    std::vector<std::size_t> Sections;
    std::size_t More = 0; // sections within reach left out by the cap
};

// `section` and the sections within NeighbourhoodReach links of it, whichever way
// the links run, up to `cap` of them.
TNeighbourhood FindNeighbourhood(const TStoryGraph& graph, std::size_t section,
                                 std::size_t cap = NeighbourhoodCap);

// The section that holds 1-based line `line`: the last one starting at or before
// it, else the first. Needs at least one section.
std::size_t SectionAtLine(const TStoryGraph& graph, int line);

} // namespace qor
