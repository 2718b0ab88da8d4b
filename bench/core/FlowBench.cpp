// The story's flow: reading it and finding what the check reports on it, the work
// the problems checker adds to each check on its worker thread. The goal is well
// under 100 ms for an 80,000-line story.
//
// Each figure is also printed as one line "BENCH <name> <value>" (processor time of
// the thread, in milliseconds).
#include "Benchmarks.h"

#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/StoryCheck.h"
#include "core/StoryFlow.h"
#include "core/StorySyntax.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qor {

namespace {

constexpr double GoalMs80k = 100;

void MeasureFlow(const std::string& story, const std::string& tag, int rounds) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitStoryLines(story))
        lines.emplace_back(line);
    const std::size_t userFonts = GeneratedUserFontDescriptors().size();
    std::size_t findings = 0;
    std::size_t sections = 0;
    const bench::TTimes t = bench::InterleavedMedians(rounds, {[&] {
                                                          const TStoryFlow flow(story, userFonts);
                                                          findings =
                                                              CheckStoryFlow(flow, lines).size();
                                                          sections = flow.Sections().size();
                                                      }},
                                                      {}, CLOCK_THREAD_CPUTIME_ID)[0];
    std::printf("  %-6s %9zu lines %7zu sections %7zu findings %9.1f ms wall %9.1f ms cpu\n",
                tag.c_str(), lines.size(), sections, findings, t.Wall, t.Cpu);
    std::printf("BENCH flow_ms_%s %.4g\n", tag.c_str(), t.Cpu);
    if (tag == "80k")
        std::printf("  goal for 80k: under %.0f ms: %s\n", GoalMs80k,
                    t.Cpu < GoalMs80k ? "met" : "MISSED");
}

} // namespace

void RunFlowBenchmark() {
    std::printf("Story flow and its findings:\n");
    MeasureFlow(GenerateStory(20000), "20k", 7);
    MeasureFlow(GenerateStory(80000), "80k", 5);
    // As many lines as make 50 MB, from the size of a sample.
    const std::size_t sample = 20000;
    const double bytesPerLine = double(GenerateStory(sample).size()) / double(sample);
    MeasureFlow(GenerateStory(std::size_t(50e6 / bytesPerLine) + 1), "50mb", 1);
    std::printf("\n");
}

} // namespace qor
