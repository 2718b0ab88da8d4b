// What the story map costs: reading the story graph and laying it out, the work the
// map dock does in its worker. Three layouts side by side on the same graph:
// - dot over the full graph, every end shape a node (the old whole map; minutes on
//   the largest story, so it runs once there and can be left out);
// - the neighbourhood of one section, folded, with dot (the dock's default view;
//   goal 50 ms at any size), the median over sections spread over the story;
// - the whole story folded, in igraph's layers (goal one second).
//
// Stories from the benchmark generator (about one section per 40 lines).
// Arguments: a line count measures only that size; "--no-full" leaves out the full
// dot layout.
//
// Each figure is also printed as one line "BENCH <name> <value>".
#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/StoryGraph.h"
#include "map/StoryMapLayout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qor {
namespace {

constexpr double WholeGoalMs = 1000;
constexpr double NeighbourhoodGoalMs = 50;
constexpr std::size_t NeighbourhoodSamples = 9;

void MeasureStory(std::size_t lines, bool full) {
    const std::string story = GenerateStory(lines);
    TStoryGraph graph;
    const int rounds = lines <= 20000 ? 5 : 3;
    const bench::TTimes extract = bench::InterleavedMedians(
        rounds, {[&] { graph = ExtractStoryGraph(story); }}, {}, CLOCK_THREAD_CPUTIME_ID)[0];
    std::printf("%zu lines: %zu sections, %zu options\n", lines, graph.Sections.size(),
                graph.Links.size());
    std::printf("  story graph          %10.1f ms wall %10.1f ms cpu\n", extract.Wall, extract.Cpu);
    std::printf("BENCH map_sections_%zu %zu\n", lines, graph.Sections.size());
    std::printf("BENCH map_graph_ms_%zu %.3f\n", lines, extract.Wall);

    // The neighbourhoods of sections spread evenly over the story, each laid out
    // once after a warm-up: the median and the slowest.
    std::vector<double> around;
    std::size_t aroundBoxes = 0;
    for (std::size_t i = 0; i < NeighbourhoodSamples && !graph.Sections.empty(); ++i) {
        const std::size_t section = graph.Sections.size() * i / NeighbourhoodSamples;
        TStoryMapLayout layout;
        const bench::TTimes t =
            bench::InterleavedMedians(1, {[&] { layout = LayOutNeighbourhood(graph, section); }},
                                      {}, CLOCK_THREAD_CPUTIME_ID)[0];
        around.push_back(t.Wall);
        aroundBoxes = std::max(aroundBoxes, layout.Nodes.size());
    }
    const double aroundMedian = around.empty() ? 0 : bench::Median(around);
    const double aroundWorst = around.empty() ? 0 : *std::max_element(around.begin(), around.end());
    std::printf("  neighbourhood (dot)  %10.1f ms median, %.1f ms slowest, up to %zu boxes "
                "(goal %.0f ms)\n",
                aroundMedian, aroundWorst, aroundBoxes, NeighbourhoodGoalMs);
    std::printf("BENCH map_neighbourhood_ms_%zu %.3f\n", lines, aroundMedian);
    std::printf("BENCH map_neighbourhood_max_ms_%zu %.3f\n", lines, aroundWorst);

    TStoryMapLayout whole;
    const bench::TTimes layered = bench::InterleavedMedians(
        3, {[&] { whole = LayOutWholeStory(graph); }}, {}, CLOCK_THREAD_CPUTIME_ID)[0];
    std::printf("  whole story (layers) %10.1f ms wall, %zu boxes, %.0f x %.0f points "
                "(goal %.0f ms)\n",
                layered.Wall, whole.Nodes.size(), whole.Width, whole.Height, WholeGoalMs);
    std::printf("BENCH map_whole_ms_%zu %.3f\n", lines, layered.Wall);
    std::printf("BENCH map_whole_with_graph_ms_%zu %.3f\n", lines, extract.Wall + layered.Wall);
    std::fflush(stdout);

    if (!full)
        return;
    TStoryMapLayout layout;
    const auto layOut = [&] { layout = LayOutStoryMap(graph); };
    const bench::TTimes laidOut =
        lines <= 5000 ? bench::InterleavedMedians(3, {layOut}, {}, CLOCK_THREAD_CPUTIME_ID)[0]
                      : bench::Measure(layOut, CLOCK_THREAD_CPUTIME_ID);
    std::printf("  full map (dot)       %10.1f ms wall, %zu boxes\n", laidOut.Wall,
                layout.Nodes.size());
    std::printf("BENCH map_layout_ms_%zu %.3f\n", lines, laidOut.Wall);
    std::printf("BENCH map_total_ms_%zu %.3f\n", lines, extract.Wall + laidOut.Wall);
    std::fflush(stdout);
}

} // namespace
} // namespace qor

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {2000, 5000, 20000, 80000};
    bool full = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-full") == 0)
            full = false;
        else
            sizes = {static_cast<std::size_t>(std::strtoul(argv[i], nullptr, 10))};
    }
    for (const std::size_t lines : sizes)
        qor::MeasureStory(lines, full);
    return 0;
}
