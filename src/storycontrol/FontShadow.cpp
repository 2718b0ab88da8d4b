/*
 * Interns fonts into a table of 16-bit indexes and keeps the text as runs of those indexes, so
 * that a recolour can report just the stretches whose font changed. Both recolouring methods
 * intern their fonts first, build a fresh run list in which gaps get index 0, and compare it with
 * the runs held before storing it. The table grows until it is full; compaction then renumbers
 * table and runs together and raises the generation. An index kept outside this class therefore
 * holds only while the generation stays the same.
 */
#include "storycontrol/FontShadow.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// 65536 slots, so the last index, 65535, still fits std::uint16_t. Slot 0 stands for the base
// font, which leaves 65535 for other fonts.
constexpr std::size_t MaxFonts = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

// Ranges must arrive in ascending order, as only the last one is looked at. Touching ranges merge:
// after [0, 5), adding [5, 8) gives [0, 8), while [6, 8) starts a new range.
void AddRange(std::vector<TOffsetRange>& ranges, std::size_t begin, std::size_t end) {
    if (!ranges.empty() && ranges.back().second >= begin)
        ranges.back().second = std::max(ranges.back().second, end);
    else
        ranges.emplace_back(begin, end);
}

} // namespace

// An index beyond the table gives the base font too. The reference may point into the table, so it
// must not be kept across a call that interns.
const TFont& TFontShadow::FontOf(std::uint16_t index, const TFont& base) const {
    return index == 0 || index >= fonts_.size() ? base : fonts_[index];
}

std::uint16_t TFontShadow::Intern(const TFont& font, const TFont& base) {
    if (font == base)
        return 0;
    // The search skips slot 0: it holds a default TFont, not the base font, and a match there
    // would return 0 and show the text in `base`.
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

// Every index in the runs must lie inside the table, since it addresses `used` directly.
void TFontShadow::Compact() {
    std::vector<bool> used(fonts_.size(), false);
    for (std::size_t r = 0; r < runs_.RunCount(); ++r)
        used[runs_.RunValue(r)] = true;
    // With four slots of which the runs use 0, 2 and 3, this becomes {0, 0, 1, 2} and `kept` ends
    // with three entries.
    std::vector<std::uint16_t> renumber(fonts_.size(), 0);
    std::vector<TFont> kept{TFont{}};
    for (std::size_t i = 1; i < fonts_.size(); ++i) {
        if (!used[i])
            continue;
        renumber[i] = static_cast<std::uint16_t>(kept.size());
        kept.push_back(fonts_[i]);
    }
    // Renumbering keeps used fonts apart, so neighbouring runs stay different.
    runs_.MapValues([&renumber](std::uint16_t value) { return renumber[value]; });
    fonts_ = std::move(kept);
    ++generation_;
}

bool TFontShadow::Fill(std::size_t begin, std::size_t end, std::uint16_t index) {
    end = std::min(end, Size());
    if (begin >= end)
        return false;
    const std::size_t run = runs_.RunAt(begin);
    // Neighbouring runs differ in font, so a stretch already in one font lies within a single run
    // and checking the run at `begin` is enough.
    if (runs_.RunValue(run) == index && runs_.RunEnd(run) >= end)
        return false;
    runs_.Replace(begin, end, end - begin, index);
    return true;
}

std::vector<std::uint16_t> TFontShadow::InternAll(const std::vector<TFont>& fonts,
                                                  const TFont& base) {
    // Counts every font as if it were new. Room is made before the first index is handed out,
    // because a compaction halfway drops the fonts of this batch that no run uses yet.
    if (fonts_.size() + fonts.size() > MaxFonts)
        Compact();
    std::vector<std::uint16_t> indexOf(fonts.size(), 0);
    for (std::size_t k = 0; k < fonts.size(); ++k)
        indexOf[k] = Intern(fonts[k], base);
    return indexOf;
}

std::vector<TOffsetRange> TFontShadow::ApplyRunsInRange(const std::vector<TFont>& fonts,
                                                        std::size_t begin, std::size_t end,
                                                        const std::vector<TFontRun>& runs,
                                                        const TFont& base) {
    end = std::min(end, Size());
    if (begin >= end)
        return {};
    // Interning comes before the runs are read: it may renumber them, and the comparison below
    // needs old and new indexes from the same table.
    const std::vector<std::uint16_t> indexOf = InternAll(fonts, base);

    // The new runs of the stretch, starts counted from `begin`, neighbours in
    // different fonts.
    std::vector<TRun> fresh;
    const auto add = [&](std::size_t start, std::uint16_t index) {
        if (fresh.empty() || fresh.back().Value != index)
            fresh.emplace_back(start - begin, index);
    };
    std::size_t covered = begin;
    for (const TFontRun& run : runs) {
        // Where runs overlap, the earlier one keeps the shared part. For [10, 30) with runs 5 to
        // 15 and 20 to 25, the pieces start at 10, 15 (base font), 20 and 25 (base font), stored
        // as 0, 5, 10 and 15.
        const std::size_t from = std::max(run.Start, covered);
        const std::size_t to = std::min(run.Start + run.Length, end);
        if (from >= to)
            continue;
        if (covered < from)
            add(covered, 0);
        add(from, run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0);
        covered = to;
    }
    if (covered < end)
        add(covered, 0);

    // What differs from the fonts the stretch has now.
    std::vector<TOffsetRange> changed;
    // Walks old and fresh runs in step, each time up to the nearer end. `fresh` has at least one
    // run here, since the stretch is not empty and its gaps are filled.
    for (std::size_t r = runs_.RunAt(begin), f = 0, at = begin; at < end;) {
        const std::size_t oldEnd = std::min(end, runs_.RunEnd(r));
        const std::size_t newEnd = f + 1 < fresh.size() ? begin + fresh[f + 1].Start : end;
        const std::size_t stop = std::min(oldEnd, newEnd);
        if (runs_.RunValue(r) != fresh[f].Value)
            AddRange(changed, at, stop);
        at = stop;
        r += oldEnd == stop;
        f += newEnd == stop;
    }
    if (!changed.empty())
        runs_.Replace(begin, end, end - begin, fresh);
    return changed;
}

std::vector<TOffsetRange> TFontShadow::ApplyRuns(const std::vector<TFont>& fonts,
                                                 const std::vector<TFontRun>& runs,
                                                 const TFont& base) {
    const std::vector<std::uint16_t> indexOf = InternAll(fonts, base);

    // The new runs, held only until they are compared and stored.
    std::vector<TRun> fresh;
    // Every run adds at most itself and a gap before it; written through a
    // pointer, as the one loop that sees every run of the text.
    if (fresh.size() < 2 * runs.size() + 1)
        fresh.resize(2 * runs.size() + 1);
    // The vector must not grow while `out` points into it. Three runs need at most seven entries:
    // a gap and a run for each, and the tail.
    TRun* const first = fresh.data();
    TRun* out = first;
    const auto add = [&](std::size_t start, std::uint16_t index) {
        if (out == first || out[-1].Value != index)
            *out++ = TRun{start, index};
    };
    const std::size_t size = Size();
    std::size_t covered = 0;
    for (const TFontRun& run : runs) {
        const std::size_t begin = std::min(std::max(run.Start, covered), size);
        const std::size_t end = std::min(run.Start + run.Length, size);
        if (covered < begin)
            add(covered, 0);
        // An empty run, or one that earlier runs cover, adds no font; the gap before it is already
        // recorded, so `covered` moves up to its start.
        if (begin >= end) {
            covered = begin;
            continue;
        }
        add(begin, run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0);
        covered = end;
    }
    if (covered < size)
        add(covered, 0);
    fresh.resize(static_cast<std::size_t>(out - first));

    // The comparison must come before Assign, which overwrites the old runs.
    std::vector<TOffsetRange> changed = Differences(runs_, fresh);
    runs_.Assign(fresh);
    return changed;
}

std::vector<TOffsetRange> TFontShadow::Differences(const TRunList& before,
                                                   const std::vector<TRun>& after) const {
    // A recolour mostly repeats the last one: skip the runs both share at the
    // start and at the end (the same start and font in both), then walk the rest
    // in step.
    const std::size_t count = before.RunCount();
    const auto same = [&](std::size_t o, const TRun& b) {
        return before.RunStart(o) == b.Start && before.RunValue(o) == b.Value;
    };
    const std::size_t common = std::min(count, after.size());
    std::size_t prefix = 0;
    while (prefix < common && same(prefix, after[prefix]))
        ++prefix;
    if (prefix == count && prefix == after.size())
        return {};
    std::size_t suffix = 0;
    // The bound keeps a run already counted in the prefix from being counted again in the suffix.
    while (suffix < common - prefix && same(count - 1 - suffix, after[after.size() - 1 - suffix]))
        ++suffix;

    // The last shared run may end elsewhere now: the walk starts at it.
    std::size_t o = prefix > 0 ? prefix - 1 : 0;
    // With size 30, old runs at 0, 10 and 20 in fonts 1, 2, 1 and new ones at 0, 15 and 20 in the
    // same fonts, one run is shared at each end. The walk goes from 0 to 20 and finds [10, 15)
    // changed.
    std::size_t n = o;
    std::size_t at = count == 0 ? 0 : before.RunStart(o);
    const std::size_t stop = suffix > 0 ? before.RunStart(count - suffix) : Size();
    std::vector<TOffsetRange> changed;
    while (at < stop) {
        const std::size_t oldEnd = before.RunEnd(o);
        const std::size_t newEnd = n + 1 < after.size() ? after[n + 1].Start : Size();
        const std::size_t end = std::min(oldEnd, newEnd);
        if (before.RunValue(o) != after[n].Value)
            AddRange(changed, at, end);
        at = end;
        if (oldEnd == end)
            ++o;
        if (newEnd == end)
            ++n;
    }
    return changed;
}

} // namespace qor
