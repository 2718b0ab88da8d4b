#pragma once
// The font of every character of the control's text, kept beside the Qt document
// because Qt's layout formats do not follow edits. Fonts are interned: each
// stretch holds an index into a small table, 0 meaning the control's base font.
// The stretches are kept as runs, as the highlighter hands them over, so that a
// recolour compares run against run rather than character against character.
#include "core/Font.h"
#include "core/RichEditControl.h"
#include "core/RunList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qor {

// A stretch of offsets [first, second).
using TOffsetRange = std::pair<std::size_t, std::size_t>;

class TFontShadow {
public:
    // `size` offsets, all in the base font.
    void Reset(std::size_t size) { runs_.Reset(size); }
    std::size_t Size() const { return runs_.Size(); }
    // The font index at an offset below Size().
    std::uint16_t At(std::size_t offset) const { return runs_.At(offset); }

    // The font of an index; 0 gives `base`.
    const TFont& FontOf(std::uint16_t index, const TFont& base) const;
    // The index of a font: 0 when it equals `base`.
    std::uint16_t Intern(const TFont& font, const TFont& base);
    // Counts table compactions; indexes from before one mean other fonts now.
    unsigned Generation() const { return generation_; }

    // Replaces [at, at + removed) by `added` offsets in the font of their left
    // neighbour, at offset 0 in that of their right neighbour, else the base font,
    // as typed characters take the font of the text they join.
    void Splice(std::size_t at, std::size_t removed, std::size_t added) {
        runs_.Splice(at, removed, added);
    }

    // Gives [begin, end) one font; false when it already had it.
    bool Fill(std::size_t begin, std::size_t end, std::uint16_t index);

    // Gives every offset the font of the run covering it (runs in order; offsets
    // no run covers get the base font) and returns the stretches whose font
    // changed, in order and merged.
    std::vector<TOffsetRange> ApplyRuns(const std::vector<TFont>& fonts,
                                        const std::vector<TFontRun>& runs, const TFont& base);
    // The same for [begin, end) alone; offsets outside it keep their fonts.
    std::vector<TOffsetRange> ApplyRunsInRange(const std::vector<TFont>& fonts, std::size_t begin,
                                               std::size_t end, const std::vector<TFontRun>& runs,
                                               const TFont& base);

    // Calls visit(begin, end, index) for each stretch of one font within [begin, end).
    template <typename Visit>
    void ForEachStretch(std::size_t begin, std::size_t end, Visit visit) const {
        for (std::size_t r = runs_.RunAt(begin); r < runs_.RunCount() && runs_.RunStart(r) < end;
             ++r)
            visit(std::max(begin, runs_.RunStart(r)), std::min(end, runs_.RunEnd(r)),
                  runs_.RunValue(r));
    }

private:
    using TRun = TRunList::TRun; // Value is the font index
    // The table indexes of `fonts`, interned.
    std::vector<std::uint16_t> InternAll(const std::vector<TFont>& fonts, const TFont& base);
    // Drops table entries no run uses, renumbering the runs.
    void Compact();
    // The stretches whose font differs between two run lists over the same text.
    std::vector<TOffsetRange> Differences(const TRunList& before,
                                          const std::vector<TRun>& after) const;

    TRunList runs_;
    std::vector<TFont> fonts_{TFont{}}; // fonts_[0] unused: the base font
    unsigned generation_ = 0;
};

} // namespace qor
