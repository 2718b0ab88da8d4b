// What the story map costs: reading the story graph and laying it out with dot,
// the work the map dock does in its worker after a pause in typing. The goal is
// below one second for both together; a story over it is not followed as it is
// edited, and its map waits for "Large story: press to refresh".
//
// Stories from the benchmark generator (about one section per 40 lines). The
// layout of the largest one takes minutes with Graphviz 2.43, so it runs once;
// pass a line count to measure only that size.
//
// Each figure is also printed as one line "BENCH <name> <value>".
#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/StoryGraph.h"
#include "map/StoryMapLayout.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qor {
namespace {

constexpr double GoalMs = 1000;

void MeasureStory(std::size_t lines) {
    const std::string story = GenerateStory(lines);
    TStoryGraph graph;
    const int rounds = lines <= 20000 ? 5 : 1;
    const bench::TTimes extract = bench::InterleavedMedians(
        rounds, {[&] { graph = ExtractStoryGraph(story); }}, {}, CLOCK_THREAD_CPUTIME_ID)[0];
    TStoryMapLayout layout;
    const auto layOut = [&] { layout = LayOutStoryMap(graph); };
    const bench::TTimes laidOut =
        lines <= 20000 ? bench::InterleavedMedians(3, {layOut}, {}, CLOCK_THREAD_CPUTIME_ID)[0]
                       : bench::Measure(layOut, CLOCK_THREAD_CPUTIME_ID);
    const double total = extract.Wall + laidOut.Wall;
    std::printf("%zu lines: %zu sections, %zu options, %zu boxes drawn\n", lines,
                graph.Sections.size(), graph.Links.size(), layout.Nodes.size());
    std::printf("  story graph %10.1f ms wall %10.1f ms cpu\n", extract.Wall, extract.Cpu);
    std::printf("  dot layout  %10.1f ms wall %10.1f ms cpu\n", laidOut.Wall, laidOut.Cpu);
    std::printf("  together    %10.1f ms (goal %.0f ms: %s)\n", total, GoalMs,
                total < GoalMs ? "met, the map follows edits"
                               : "over, the map waits for its refresh button");
    std::printf("BENCH map_sections_%zu %zu\n", lines, graph.Sections.size());
    std::printf("BENCH map_graph_ms_%zu %.3f\n", lines, extract.Wall);
    std::printf("BENCH map_layout_ms_%zu %.3f\n", lines, laidOut.Wall);
    std::printf("BENCH map_total_ms_%zu %.3f\n", lines, total);
    std::fflush(stdout);
}

} // namespace
} // namespace qor

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {2000, 5000, 20000, 80000};
    if (argc > 1)
        sizes = {static_cast<std::size_t>(std::strtoul(argv[1], nullptr, 10))};
    for (const std::size_t lines : sizes)
        qor::MeasureStory(lines);
    return 0;
}
