// Highlight on a headless control, with one memchr pass over the same text for a
// byte that does not occur in it as a reference line. Each figure is also printed
// as one line "BENCH <name> <value>".
#include "BenchTiming.h"
#include "Benchmarks.h"
#include "StoryGenerator.h"

#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {

namespace {

constexpr int Rounds = 31;

using bench::TTimes;

// Medians over the thread's processor time, which leaves out the time the scheduler
// gives to others on a shared machine.
std::vector<TTimes> InterleavedMedians(const std::vector<std::function<void()>>& works) {
    return bench::InterleavedMedians(Rounds, works, {}, CLOCK_THREAD_CPUTIME_ID);
}

unsigned char AbsentByte(const std::string& text) {
    bool seen[256] = {};
    for (const char c : text)
        seen[static_cast<unsigned char>(c)] = true;
    for (int b = 1; b < 256; ++b)
        if (!seen[b])
            return static_cast<unsigned char>(b);
    return 0;
}

TFont Arial(int size, TFontStyles style, TColor color) {
    TFont font;
    font.Name = "Arial";
    font.Size = size;
    font.Style = style;
    font.Color = color;
    return font;
}

void MeasureStory(std::size_t lineCount) {
    const std::string text = GenerateStory(lineCount);
    MemoryRichEdit edit(Arial(12, 0, clBlack));
    edit.SetText(text);
    TQOREditorRTF doc(edit);
    for (int i = 0; i < 3; ++i)
        doc.UserFonts.Add(std::make_unique<TFont>(Arial(14 + i, fsBold, MakeColor(0, 0, 200))));
    edit.SetSelStart(text.size() / 2);
    edit.SetSelLength(7);

    const unsigned char absent = AbsentByte(text);
    volatile const void* sink = nullptr;

    // The pieces of one Highlight, on their own.
    TStoryRunBuilder builder;
    const std::vector<TFontRun>& runs = builder.Compute(edit.Text(), doc.Keywords, 3);
    const std::vector<TFont> fonts = doc.StoryFonts();

    const std::vector<TTimes> ms = InterleavedMedians({
        [&] { sink = std::memchr(text.data(), absent, text.size()); },
        [&] { doc.Highlight(); },
        [&] { builder.Compute(edit.Text(), doc.Keywords, 3); },
        [&] { edit.ApplyFontRuns(fonts, runs); },
        [&] { doc.CollectMarkers(); },
    });
    (void)sink;
    const TTimes floor = ms[0];

    std::printf(
        "%6zu lines, %8zu bytes, %7zu runs, %4zu markers    wall time       processor time\n",
        lineCount, text.size(), runs.size(), doc.Markers.size());
    const auto row = [&](const char* what, const TTimes& t) {
        std::printf("  %-21s %7.3f ms %6.1f x   %7.3f ms %6.1f x\n", what, t.Wall,
                    t.Wall / floor.Wall, t.Cpu, t.Cpu / floor.Cpu);
    };
    row("memchr pass", floor);
    row("Highlight", ms[1]);
    row("  runs computed", ms[2]);
    row("  runs applied", ms[3]);
    row("  markers collected", ms[4]);
    const std::string tag = std::to_string(lineCount / 1000) + "k";
    std::printf("BENCH memchr_pass_ms_%s %.4g\n", tag.c_str(), floor.Cpu);
    std::printf("BENCH highlight_ms_%s %.4g\n", tag.c_str(), ms[1].Cpu);
    std::printf("BENCH highlight_in_memchr_passes_%s %.4g\n", tag.c_str(), ms[1].Cpu / floor.Cpu);
    std::printf("BENCH runs_computed_ms_%s %.4g\n", tag.c_str(), ms[2].Cpu);
}

} // namespace

void RunHighlightBenchmark() {
    std::printf("Highlight on a headless control, as multiples of one memchr pass over the text\n"
                "(medians of %d interleaved runs; the memchr pass is a reference, no goal)\n",
                Rounds);
    for (const std::size_t lines : {std::size_t{20000}, std::size_t{80000}})
        MeasureStory(lines);
    std::printf("\n");
}

} // namespace qor
