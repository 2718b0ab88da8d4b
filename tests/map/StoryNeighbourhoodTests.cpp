// Which sections a neighbourhood holds: links followed both ways, two of them at
// most, the nearest first, cut at the cap with the rest counted.
#include "map/StoryNeighbourhood.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qor {
namespace {

// A story of sections S0, S1, ... whose options lead as `links` says (by number).
std::string StoryOf(std::size_t sections, const std::vector<std::pair<int, int>>& links) {
    std::string text = "<BODY>\r\n";
    for (std::size_t s = 0; s < sections; ++s) {
        text += "$$S" + std::to_string(s) + "\r\nText.\r\n";
        for (const auto& [from, to] : links)
            if (from == static_cast<int>(s))
                text += "\xA7POS Go ?= S" + std::to_string(to) + "\r\n";
    }
    return text + "<END>\r\n";
}

std::vector<std::size_t> Indexes(std::initializer_list<std::size_t> list) {
    return list;
}

TEST(StoryNeighbourhood, HoldsTheSectionsTwoLinksAwayEitherWayNearestFirst) {
    struct TCase {
        const char* What;
        std::size_t Sections;
        std::vector<std::pair<int, int>> Links;
        std::size_t Middle;
        std::vector<std::size_t> Expected;
    };
    const TCase cases[] = {
        {"a chain from its middle",
         7,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}},
         3,
         Indexes({3, 2, 4, 1, 5})},
        {"a chain from its start", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 0, Indexes({0, 1, 2})},
        {"links into the middle count too", 4, {{1, 0}, {2, 1}, {3, 2}}, 0, Indexes({0, 1, 2})},
        {"loops and links back are met once",
         3,
         {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},
         0,
         Indexes({0, 1, 2})},
        {"a section without links stands alone", 3, {{1, 2}}, 0, Indexes({0})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TStoryGraph graph = ExtractStoryGraph(StoryOf(c.Sections, c.Links));
        const TNeighbourhood around = FindNeighbourhood(graph, c.Middle);
        EXPECT_EQ(around.Sections, c.Expected);
        EXPECT_EQ(around.More, 0u);
    }
}

TEST(StoryNeighbourhood, TheCapKeepsTheNearestAndCountsTheRest) {
    // S0 leads to S1..S60, each of which leads to one more section of its own.
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i <= 60; ++i) {
        links.emplace_back(0, i);
        links.emplace_back(i, 60 + i);
    }
    const TStoryGraph graph = ExtractStoryGraph(StoryOf(121, links));
    const TNeighbourhood around = FindNeighbourhood(graph, 0);
    ASSERT_EQ(around.Sections.size(), NeighbourhoodCap);
    EXPECT_EQ(around.More, 121 - NeighbourhoodCap);
    for (std::size_t i = 0; i <= 60; ++i)
        EXPECT_EQ(around.Sections[i], i); // the middle and every near one come first
    EXPECT_EQ(around.Sections.back(), 60u + 39u);

    const TNeighbourhood small = FindNeighbourhood(graph, 0, 10);
    EXPECT_EQ(small.Sections.size(), 10u);
    EXPECT_EQ(small.More, 111u);
}

TEST(StoryNeighbourhood, TheSectionAtALineIsTheLastStartingAtOrBeforeIt) {
    // Lines: 1 <BODY>, 2 $$S0, 3 text, 4 $$S1, 5 text, 6 $$S2, 7 text, 8 <END>
    const TStoryGraph graph = ExtractStoryGraph(StoryOf(3, {}));
    const std::pair<int, std::size_t> cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1},
                                                 {5, 1}, {6, 2}, {8, 2}, {99, 2}};
    for (const auto& [line, section] : cases)
        EXPECT_EQ(SectionAtLine(graph, line), section) << "line " << line;
    EXPECT_TRUE(FindNeighbourhood(graph, 3).Sections.empty()); // no such section
}

} // namespace
} // namespace qor
