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

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace qor {
namespace {

constexpr double WholeGoalMs = 1000;

// Processor time of the layout programs run and ended so far: on a busy machine
// the wall time says little, and the layout's own time is not this thread's.
double LayoutProgramCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// Median wall time, and median processor time of this thread and the layout
// program together, of `work` over `rounds`, after a warm-up unless it takes minutes.
bench::TTimes WithLayoutCpu(int rounds, const std::function<void()>& work, bool warmUp = true) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int round = warmUp ? -1 : 0; round < rounds; ++round) {
        const double child = LayoutProgramCpuMs();
        const bench::TTimes t = bench::Measure(work, CLOCK_THREAD_CPUTIME_ID);
        if (round >= 0) {
            wall.push_back(t.Wall);
            cpu.push_back(t.Cpu + LayoutProgramCpuMs() - child);
        }
    }
    return {bench::Median(wall), bench::Median(cpu)};
}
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
    std::vector<double> aroundCpu;
    std::size_t aroundBoxes = 0;
    for (std::size_t i = 0; i < NeighbourhoodSamples && !graph.Sections.empty(); ++i) {
        const std::size_t section = graph.Sections.size() * i / NeighbourhoodSamples;
        TStoryMapLayout layout;
        const bench::TTimes t =
            WithLayoutCpu(1, [&] { layout = LayOutNeighbourhood(graph, section); });
        around.push_back(t.Wall);
        aroundCpu.push_back(t.Cpu);
        aroundBoxes = std::max(aroundBoxes, layout.Nodes.size());
    }
    const double aroundMedian = around.empty() ? 0 : bench::Median(around);
    const double aroundCpuMedian = aroundCpu.empty() ? 0 : bench::Median(aroundCpu);
    const double aroundWorst = around.empty() ? 0 : *std::max_element(around.begin(), around.end());
    std::printf("  neighbourhood        %10.1f ms median wall (%.1f ms cpu), %.1f ms slowest, up "
                "to %zu boxes (goal %.0f ms)\n",
                aroundMedian, aroundCpuMedian, aroundWorst, aroundBoxes, NeighbourhoodGoalMs);
    std::printf("BENCH map_neighbourhood_ms_%zu %.3f\n", lines, aroundMedian);
    std::printf("BENCH map_neighbourhood_cpu_ms_%zu %.3f\n", lines, aroundCpuMedian);
    std::printf("BENCH map_neighbourhood_max_ms_%zu %.3f\n", lines, aroundWorst);

    TStoryMapLayout whole;
    const bench::TTimes layered = WithLayoutCpu(3, [&] { whole = LayOutWholeStory(graph); });
    std::printf("  whole story (layers) %10.1f ms wall (%.1f ms cpu), %zu boxes, %.0f x %.0f "
                "points (goal %.0f ms)\n",
                layered.Wall, layered.Cpu, whole.Nodes.size(), whole.Width, whole.Height,
                WholeGoalMs);
    std::printf("BENCH map_whole_ms_%zu %.3f\n", lines, layered.Wall);
    std::printf("BENCH map_whole_cpu_ms_%zu %.3f\n", lines, layered.Cpu);
    std::printf("BENCH map_whole_with_graph_ms_%zu %.3f\n", lines, extract.Wall + layered.Wall);
    std::fflush(stdout);

    if (!full)
        return;
    TStoryMapLayout layout;
    const auto layOut = [&] { layout = LayOutStoryMap(graph); };
    const bench::TTimes laidOut = WithLayoutCpu(lines <= 5000 ? 3 : 1, layOut, lines <= 5000);
    std::printf("  full map (dot)       %10.1f ms wall (%.1f ms cpu), %zu boxes\n", laidOut.Wall,
                laidOut.Cpu, layout.Nodes.size());
    std::printf("BENCH map_layout_ms_%zu %.3f\n", lines, laidOut.Wall);
    std::printf("BENCH map_layout_cpu_ms_%zu %.3f\n", lines, laidOut.Cpu);
    std::printf("BENCH map_total_ms_%zu %.3f\n", lines, extract.Wall + laidOut.Wall);
    std::fflush(stdout);
}

// A neighbourhood at the cap: a hub whose options lead to 300 rooms, each with two
// options of its own, so that every view holds a hundred boxes and labelled arrows.
void MeasureFullNeighbourhood() {
    std::string story = "<BODY>\r\n$$Hub\r\n\xA7SELECT Where?\r\n";
    for (int i = 0; i < 300; ++i)
        story += "\xA7POS Room " + std::to_string(i) + " ?= Room" + std::to_string(i) + "\r\n";
    story += "\xA7&\r\n";
    for (int i = 0; i < 300; ++i)
        story += "$$Room" + std::to_string(i) + "\r\nA room.\r\n\xA7POS Back ?= Hub\r\n" +
                 "\xA7POS On ?= Room" + std::to_string((i + 1) % 300) + "\r\n";
    const TStoryGraph graph = ExtractStoryGraph(story);
    TStoryMapLayout layout;
    const bench::TTimes t = WithLayoutCpu(5, [&] { layout = LayOutNeighbourhood(graph, 0); });
    std::printf("neighbourhood at the cap: %zu boxes, %zu arrows, %zu more: %.1f ms wall, "
                "%.1f ms cpu\n",
                layout.Nodes.size(), layout.Edges.size(), layout.More, t.Wall, t.Cpu);
    std::printf("BENCH map_neighbourhood_ms_capped %.3f\n", t.Wall);
    std::printf("BENCH map_neighbourhood_cpu_ms_capped %.3f\n", t.Cpu);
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
    qor::MeasureFullNeighbourhood();
    for (const std::size_t lines : sizes)
        qor::MeasureStory(lines, full);
    return 0;
}
