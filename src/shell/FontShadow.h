#pragma once
// The font of every character of the control's text, kept beside the Qt document
// because Qt's layout formats do not follow edits. Fonts are interned: each offset
// holds an index into a small table, 0 meaning the control's base font.
#include "core/Font.h"
#include "core/RichEditControl.h"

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
    void Reset(std::size_t size);
    std::size_t Size() const { return fontOf_.size(); }
    std::uint16_t At(std::size_t offset) const { return fontOf_[offset]; }
    const std::uint16_t* Data() const { return fontOf_.data(); }

    // The font of an index; 0 gives `base`.
    const TFont& FontOf(std::uint16_t index, const TFont& base) const;
    // The index of a font: 0 when it equals `base`.
    std::uint16_t Intern(const TFont& font, const TFont& base);
    // Counts table compactions; indexes from before one mean other fonts now.
    unsigned Generation() const { return generation_; }

    // Replaces [at, at + removed) by `added` offsets in the font of their left
    // neighbour, at offset 0 in that of their right neighbour, else the base font,
    // as typed characters take the font of the text they join.
    void Splice(std::size_t at, std::size_t removed, std::size_t added);

    // Gives [begin, end) one font; false when it already had it.
    bool Fill(std::size_t begin, std::size_t end, std::uint16_t index);

    // Gives every offset the font of the run covering it (runs in order; offsets
    // no run covers get the base font) and returns the stretches that changed, in
    // order and merged.
    std::vector<TOffsetRange> ApplyRuns(const std::vector<TFont>& fonts,
                                        const std::vector<TFontRun>& runs, const TFont& base);

private:
    // Drops table entries no offset uses, renumbering the offsets.
    void Compact();
    // Records [begin, end) as changed after filling it.
    bool FillRange(std::size_t begin, std::size_t end, std::uint16_t index,
                   std::vector<TOffsetRange>& changed);

    std::vector<std::uint16_t> fontOf_;
    std::vector<TFont> fonts_{TFont{}}; // fonts_[0] unused: the base font
    unsigned generation_ = 0;
};

} // namespace qor
