// The story's flow: reading it and finding what the check reports on it, the work
// the problems checker adds to each check on its worker thread. The goal is well
// under 100 ms for an 80,000-line story.
//
// The preview's replay after an edit: the flow of the new text, the reader's path
// played on it and the first page of the stretch it stops at. The goal is under 50 ms
// for a 20-choice path on an 80,000-line story.
//
// Each figure is also printed as one line "BENCH <name> <value>" (processor time of
// the thread, in milliseconds).
#include "Benchmarks.h"

#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/StoryCheck.h"
#include "core/StoryFlow.h"
#include "core/StoryReading.h"
#include "core/StorySyntax.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qor {

namespace {

constexpr double GoalMs80k = 100;
constexpr double ReplayGoalMs80k = 50;
// Items the preview shows before it reads on as the reader scrolls.
constexpr std::size_t PreviewPageItems = 100;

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

// A path of `choices` options that each lead to another choice, picked the same way
// on every run.
TFlowPath LongPath(const TStoryFlow& flow, std::size_t choices) {
    TFlowPath path;
    TFlowStop stop = flow.Start();
    std::uint32_t pick = 7;
    while (path.size() < choices && stop.Kind == TFlowStop::TKind::Choice) {
        const std::size_t count = flow.Blocks()[stop.Block].Options.size();
        bool stepped = false;
        pick = pick * 1103515245u + 12345u;
        for (std::size_t k = 0; k < count && !stepped; ++k) {
            const int option = static_cast<int>(((pick >> 8) + k) % count) + 1;
            const TFlowStop next = flow.Step(stop, option);
            if (next.Kind == TFlowStop::TKind::Choice) {
                path.push_back(option);
                stop = next;
                stepped = true;
            }
        }
        if (!stepped)
            break;
    }
    return path;
}

void MeasurePreviewReplay(const std::string& story, const std::string& tag, int rounds) {
    const std::size_t userFonts = GeneratedUserFontDescriptors().size();
    const TFlowPath path = LongPath(TStoryFlow(story, userFonts), 20);
    std::size_t items = 0;
    std::size_t played = 0;
    const bench::TTimes t = bench::InterleavedMedians(
        rounds, {[&] {
            const TStoryFlow flow(story, userFonts);
            const TStoryReader reader(story, flow);
            const TPlay play = PlayPath(flow, path);
            const TStretch stretch = StretchOf(play.Last());
            items = reader.Read(stretch.Begin, stretch.End, PreviewPageItems).Items.size();
            played = play.Path.size();
        }},
        {}, CLOCK_THREAD_CPUTIME_ID)[0];
    std::printf("  %-6s %2zu choices %5zu items %9.1f ms wall %9.1f ms cpu\n", tag.c_str(), played,
                items, t.Wall, t.Cpu);
    std::printf("BENCH preview_replay_ms_%s %.4g\n", tag.c_str(), t.Cpu);
    if (tag == "80k")
        std::printf("  goal for 80k: under %.0f ms: %s\n", ReplayGoalMs80k,
                    t.Cpu < ReplayGoalMs80k ? "met" : "MISSED");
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

    std::printf("The preview's replay of a path after an edit:\n");
    MeasurePreviewReplay(GenerateStory(20000), "20k", 7);
    MeasurePreviewReplay(GenerateStory(80000), "80k", 7);
    std::printf("\n");
}

} // namespace qor
