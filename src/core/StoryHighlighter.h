#pragma once
// The story colouring as a pure computation over the text, so that the document,
// the benchmarks and any headless use share one implementation.
#include "KeywordTable.h"
#include "RichEditControl.h"
#include "StoryScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Font indexes in the runs are TStoryCategory values: 0 base, 1 speech,
// 2 comment, 3 marker, 4 keyword, 5 remark, 6 + i the user font i.
// `text` is the control's text (CR LF after every line, no other CR or LF);
// `keywords` the keyword list; `userFontCount` the number of user fonts. The runs
// cover the whole text, each run differing in font from the one before.
// `lastUserFont` receives the index of the last user font the user-font pass took
// up (also for a span the body gate then left uncoloured), or -1 for none.
std::vector<TFontRun> ComputeStoryRuns(std::string_view text,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, int* lastUserFont = nullptr);

// The vector instructions the text scan may use: Best takes the widest the processor
// has; narrower ones are there for tests and comparisons.
enum class TScanWidth { Best, Avx512, Avx2, Sse2, Portable };

// ComputeStoryRuns with working memory that lives on between calls. A story of some
// megabytes needs buffers of that size; taking fresh ones on every colouring costs
// more than the colouring itself, so the document keeps one builder for its life.
class TStoryRunBuilder {
public:
    explicit TStoryRunBuilder(TScanWidth width = TScanWidth::Best) : width_(width) {}

    // As ComputeStoryRuns; the result stays valid until the next call. With `scan`,
    // also the pass states an incremental recolour starts from.
    const std::vector<TFontRun>& Compute(std::string_view text,
                                         const std::vector<std::string>& keywords,
                                         std::size_t userFontCount, int* lastUserFont = nullptr,
                                         TStoryScan* scan = nullptr);
    // The result of the last Compute, taken out without a copy; the next Compute
    // builds its result anew.
    std::vector<TFontRun> TakeRuns() { return std::move(runs_); }
    // Frees the working memory and the result, once the runs have been handed on.
    void Release();
    // The working memory held now, in bytes.
    std::size_t HeldBytes() const;

private:
    class TPainter;
    static constexpr std::size_t PassCount = 6;

    TScanWidth width_;

    std::vector<std::uint64_t> bitmaps_;  // where each searched byte occurs, a bit per offset
    std::vector<std::uint64_t> coverage_; // what each pass colours, a bit per offset
    TUserFontTags tags_;                  // offsets of "§$" and "§%"
    std::vector<TFontRun> userSpans_;     // the user-font pass's ranges with their fonts
    TKeywordTable keywordTable_;
    std::vector<TFontRun> runs_;
};

} // namespace qor
