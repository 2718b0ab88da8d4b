#pragma once
// Recolouring after an edit without going over the whole text again.
//
// A colouring of the whole text leaves its pass states behind (TStoryScan). After
// an edit, the passes restart from a saved state at or before the edit and run
// until their states again equal those of the last colouring at a point past the
// edit, moved by the edit's length; from there on the old fonts stand. Keywords,
// markers and remarks are line-local and are redone for the touched lines only.
// The result is the colouring of a stretch of the text that, laid over the old
// fonts, gives exactly what a colouring of the whole text gives.
#include "RichEditControl.h"
#include "StoryScan.h"
#include "TextView.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TIncrementalHighlighter {
public:
    // What the last colouring of the whole text left, to be filled in by it.
    TStoryScan& Scan() { return scan_; }
    // Whether Scan() describes the text of the last colouring, coloured with
    // `fonts` (the font table of the runs) and `keywords`.
    void Accept(const std::vector<TFont>& fonts, const std::vector<std::string>& keywords);
    void Forget() { valid_ = false; }
    bool Matches(const std::vector<TFont>& fonts, const std::vector<std::string>& keywords) const;

    struct TRecolour {
        std::size_t Begin = 0; // the stretch [Begin, End) to recolour with Runs
        std::size_t End = 0;
        std::vector<TFontRun> Runs;
        int LastUserFont = -1; // as ComputeStoryRuns gives it for the whole text
    };
    // The colouring after `change` of the text last coloured; false when it cannot
    // be had this way (nothing known, the body tag moved, a change that reaches too
    // far): then the whole text must be coloured, which fills Scan() anew.
    bool Recolour(const TTextView& text, const TTextChange& change,
                  const std::vector<std::string>& keywords, std::size_t userFontCount,
                  TRecolour& out);

    // The marker list of the text (every line holding "$$", without its first two
    // characters), remembering which lines gave it.
    void CollectMarkers(const TTextView& text, std::vector<std::string>& markers);
    // The same after `change` of the text of the last CollectMarkers or
    // UpdateMarkers, looking at the changed lines only.
    void UpdateMarkers(const TTextView& text, const TTextChange& change,
                       std::vector<std::string>& markers);
    void ForgetMarkers() { markersValid_ = false; }

private:
    void MoveTags(std::vector<std::size_t>& tags, char second, const TTextView& text,
                  const TTextChange& change) const;

    TStoryScan scan_;
    bool valid_ = false;
    std::vector<TFont> fonts_;
    std::vector<std::string> keywords_;

    std::vector<std::size_t> markerLines_; // where each line of the marker list starts
    std::size_t markerTextSize_ = 0;
    bool markersValid_ = false;
};

} // namespace qor
