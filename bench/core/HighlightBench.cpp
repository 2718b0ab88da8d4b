// Highlight on a headless control against the physical floor: one memchr pass over
// the same text for a byte that does not occur in it. The goal is at most 15 passes.
#include "Benchmarks.h"
#include "StoryGenerator.h"

#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace qor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 31;

double Milliseconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Median times of each piece of work, the pieces taking turns so that all of them
// meet the same conditions on a busy machine.
std::vector<double> InterleavedMedians(const std::vector<std::function<void()>>& works) {
    std::vector<std::vector<double>> times(works.size());
    for (auto& work : works)
        work(); // warm up: buffers paged in, caches filled
    for (int round = 0; round < Rounds; ++round)
        for (std::size_t w = 0; w < works.size(); ++w)
            times[w].push_back(Milliseconds(works[w]));
    std::vector<double> medians;
    for (auto& t : times)
        medians.push_back(Median(t));
    return medians;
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
    std::vector<TFont> fonts = {edit.BaseFont(),     doc.SpeechSpan.Font, doc.CommentSpan.Font,
                                doc.MarkerSpan.Font, doc.KeywordFont,     doc.RemarkSpan.Font};
    for (int i = 0; i < doc.UserFonts.Count(); ++i)
        fonts.push_back(*doc.UserFonts.Get(i));

    const std::vector<double> ms = InterleavedMedians({
        [&] { sink = std::memchr(text.data(), absent, text.size()); },
        [&] { doc.Highlight(); },
        [&] { builder.Compute(edit.Text(), doc.Keywords, 3); },
        [&] { edit.ApplyFontRuns(fonts, runs); },
        [&] { doc.CollectMarkers(); },
    });
    (void)sink;
    const double floorMs = ms[0];

    std::printf("%6zu lines, %8zu bytes, %7zu runs, %4zu markers\n", lineCount, text.size(),
                runs.size(), doc.Markers.size());
    std::printf("  memchr pass          %8.3f ms\n", floorMs);
    std::printf("  Highlight            %8.3f ms = %6.1f passes (goal: at most 15)\n", ms[1],
                ms[1] / floorMs);
    const char* const parts[] = {"runs computed", "runs applied", "markers collected"};
    for (int k = 0; k < 3; ++k)
        std::printf("    %-18s %8.3f ms = %6.1f passes\n", parts[k], ms[2 + k],
                    ms[2 + k] / floorMs);
}

} // namespace

void RunHighlightBenchmark() {
    std::printf("Highlight on a headless control (medians of %d interleaved runs, wall time)\n",
                Rounds);
    for (const std::size_t lines : {std::size_t{20000}, std::size_t{80000}})
        MeasureStory(lines);
    std::printf("\n");
}

} // namespace qor
