#include "shell/FontShadow.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qor {

namespace {

constexpr std::size_t MaxFonts = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

// The first offset in [p, p + n) not holding `index`, or n. Compares four offsets
// at a time: a full recolour compares every character of a large story.
std::size_t FirstDifferent(const std::uint16_t* p, std::size_t n, std::uint16_t index) {
    const std::uint64_t pattern = index * 0x0001000100010001ULL;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word != pattern)
            break;
    }
    while (i < n && p[i] == index)
        ++i;
    return i;
}

// One past the last offset in [p, p + n) not holding `index`, or 0.
std::size_t LastDifferentEnd(const std::uint16_t* p, std::size_t n, std::uint16_t index) {
    while (n > 0 && p[n - 1] == index)
        --n;
    return n;
}

void AddRange(std::vector<TOffsetRange>& ranges, std::size_t begin, std::size_t end) {
    if (!ranges.empty() && ranges.back().second >= begin)
        ranges.back().second = std::max(ranges.back().second, end);
    else
        ranges.emplace_back(begin, end);
}

} // namespace

void TFontShadow::Reset(std::size_t size) {
    fontOf_.assign(size, 0);
}

const TFont& TFontShadow::FontOf(std::uint16_t index, const TFont& base) const {
    return index == 0 || index >= fonts_.size() ? base : fonts_[index];
}

std::uint16_t TFontShadow::Intern(const TFont& font, const TFont& base) {
    if (font == base)
        return 0;
    auto found = std::find(fonts_.begin() + 1, fonts_.end(), font);
    if (found != fonts_.end())
        return static_cast<std::uint16_t>(found - fonts_.begin());
    if (fonts_.size() == MaxFonts)
        Compact();
    if (fonts_.size() == MaxFonts)
        return 0; // every one of 65535 fonts is on screen; show the base font
    fonts_.push_back(font);
    return static_cast<std::uint16_t>(fonts_.size() - 1);
}

void TFontShadow::Compact() {
    std::vector<bool> used(fonts_.size(), false);
    for (const std::uint16_t index : fontOf_)
        used[index] = true;
    std::vector<std::uint16_t> renumber(fonts_.size(), 0);
    std::vector<TFont> kept{TFont{}};
    for (std::size_t i = 1; i < fonts_.size(); ++i) {
        if (!used[i])
            continue;
        renumber[i] = static_cast<std::uint16_t>(kept.size());
        kept.push_back(fonts_[i]);
    }
    for (std::uint16_t& index : fontOf_)
        index = renumber[index];
    fonts_ = std::move(kept);
    ++generation_;
}

void TFontShadow::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    std::uint16_t typed = 0;
    if (at > 0)
        typed = fontOf_[at - 1];
    else if (at + removed < fontOf_.size())
        typed = fontOf_[at + removed];
    const auto first = fontOf_.begin() + static_cast<std::ptrdiff_t>(at);
    const std::size_t common = std::min(removed, added);
    std::fill_n(first, common, typed);
    if (removed > common)
        fontOf_.erase(first + static_cast<std::ptrdiff_t>(common),
                      first + static_cast<std::ptrdiff_t>(removed));
    else if (added > common)
        fontOf_.insert(first + static_cast<std::ptrdiff_t>(common), added - common, typed);
}

bool TFontShadow::Fill(std::size_t begin, std::size_t end, std::uint16_t index) {
    std::vector<TOffsetRange> changed;
    return FillRange(begin, end, index, changed);
}

bool TFontShadow::FillRange(std::size_t begin, std::size_t end, std::uint16_t index,
                            std::vector<TOffsetRange>& changed) {
    if (begin >= end)
        return false;
    const std::uint16_t* const p = fontOf_.data() + begin;
    const std::size_t first = FirstDifferent(p, end - begin, index);
    if (first == end - begin)
        return false;
    const std::size_t last = LastDifferentEnd(p, end - begin, index);
    std::fill(fontOf_.begin() + static_cast<std::ptrdiff_t>(begin + first),
              fontOf_.begin() + static_cast<std::ptrdiff_t>(begin + last), index);
    AddRange(changed, begin + first, begin + last);
    return true;
}

std::vector<TOffsetRange> TFontShadow::ApplyRuns(const std::vector<TFont>& fonts,
                                                 const std::vector<TFontRun>& runs,
                                                 const TFont& base) {
    if (fonts_.size() + fonts.size() > MaxFonts)
        Compact();
    std::vector<std::uint16_t> indexOf(fonts.size(), 0);
    for (std::size_t k = 0; k < fonts.size(); ++k)
        indexOf[k] = Intern(fonts[k], base);

    std::vector<TOffsetRange> changed;
    const std::size_t size = fontOf_.size();
    std::size_t covered = 0;
    for (const TFontRun& run : runs) {
        const std::size_t begin = std::min(std::max(run.Start, covered), size);
        const std::size_t end = std::min(run.Start + run.Length, size);
        FillRange(covered, begin, 0, changed);
        if (begin >= end) {
            covered = begin;
            continue;
        }
        const std::uint16_t index = run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0;
        FillRange(begin, end, index, changed);
        covered = end;
    }
    FillRange(covered, size, 0, changed);
    return changed;
}

} // namespace qor
