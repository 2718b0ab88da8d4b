/*
 * Keeps the font of every character of a text as a sorted list of runs, each a start offset and an
 * index into a table of fonts. Edits of the text go through Splice, and colouring through Fill,
 * ApplyRuns or ApplyRunsInRange; the last two return the stretches whose font index changed. The
 * list keeps three rules that the methods rely on: the first run starts at 0, neighbouring runs
 * have different fonts, and an empty text has no runs. A run ends where the next begins, or at
 * size_. Index 0 stands for the base font, which callers pass in and the table does not hold.
 */
#include "shell/FontShadow.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// The 65536 values of a 16-bit index. Entry 0 is a placeholder for the base font, which leaves
// 65535 for others.
constexpr std::size_t MaxFonts = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

// Expects ranges in ascending order, and joins those that touch as well as those that overlap:
// {2,5} followed by 5 to 8 becomes {2,8}.
void AddRange(std::vector<TOffsetRange>& ranges, std::size_t begin, std::size_t end) {
    if (!ranges.empty() && ranges.back().second >= begin)
        ranges.back().second = std::max(ranges.back().second, end);
    else
        ranges.emplace_back(begin, end);
}

} // namespace

// The whole text starts in the base font. The font table stays, so its indices remain valid.
void TFontShadow::Reset(std::size_t size) {
    size_ = size;
    runs_.clear();
    if (size > 0)
        runs_.push_back({0, 0});
}

// Finds the first run starting after the offset and steps back one: with starts 0, 4 and 9, offset
// 4 gives run 1. An offset at or past the end gives runs_.size(), which callers must test before
// indexing; it also keeps the subtraction from going below zero when there are no runs.
std::size_t TFontShadow::RunAt(std::size_t offset) const {
    if (offset >= size_)
        return runs_.size();
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), offset,
                         [](std::size_t o, const TRun& run) { return o < run.Start; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

// The offset must be below size_, as RunAt otherwise gives an index past the last run.
std::uint16_t TFontShadow::At(std::size_t offset) const {
    return runs_[RunAt(offset)].Font;
}

// The reference may point into fonts_, so it must not be held across a call that interns fonts or
// compacts the table.
const TFont& TFontShadow::FontOf(std::uint16_t index, const TFont& base) const {
    return index == 0 || index >= fonts_.size() ? base : fonts_[index];
}

// Gives the index of a font, adding it when it is new. The search skips the placeholder, so fonts_
// must hold at least that entry.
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

// Drops the fonts no run uses and closes the gaps in order: if 2 and 5 are the used entries, they
// become 1 and 2. Only the indices in runs_ are rewritten, so one held anywhere else is out of
// date afterwards; generation_ goes up to mark that.
void TFontShadow::Compact() {
    std::vector<bool> used(fonts_.size(), false);
    for (const TRun& run : runs_)
        used[run.Font] = true;
    std::vector<std::uint16_t> renumber(fonts_.size(), 0);
    std::vector<TFont> kept{TFont{}};
    for (std::size_t i = 1; i < fonts_.size(); ++i) {
        if (!used[i])
            continue;
        renumber[i] = static_cast<std::uint16_t>(kept.size());
        kept.push_back(fonts_[i]);
    }
    for (TRun& run : runs_)
        run.Font = renumber[run.Font];
    fonts_ = std::move(kept);
    ++generation_;
}

// Puts `length` characters in font `index` in place of those from begin to end, which must satisfy
// begin <= end <= size_. With A from 0 and B from 10, replacing 4 to 6 by five characters in C
// gives A at 0, C at 4, A at 9 and B at 13.
void TFontShadow::Replace(std::size_t begin, std::size_t end, std::size_t length,
                          std::uint16_t index) {
    const std::size_t first = RunAt(begin); // runs_.size() when appending
    const std::size_t last = RunAt(end);    // the run going on after `end`, if any
    // Signed, because a change that removes more than it adds moves the later runs back.
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(length) - static_cast<std::ptrdiff_t>(end - begin);
    const auto moved = [delta](std::size_t start) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start) + delta);
    };

    // The runs from the one before the change to the one after it are written
    // anew (in their new places), so that neighbours in one font can merge.
    std::vector<TRun> pieces;
    const std::size_t low = first > 0 ? first - 1 : 0;
    if (first > 0)
        pieces.push_back(runs_[first - 1]);
    // A run starting exactly at `begin` has no part before the change and is left out here.
    if (first < runs_.size() && runs_[first].Start < begin)
        pieces.push_back(runs_[first]);
    if (length > 0)
        pieces.push_back({begin, index});
    std::size_t high = runs_.size();
    if (last < runs_.size()) {
        // The rest of the run holding `end` now begins right after the new text. When `end` is the
        // end of the text, there is no such run and nothing follows.
        pieces.push_back({begin + length, runs_[last].Font});
        high = last + 1;
        if (high < runs_.size()) {
            pieces.push_back({moved(runs_[high].Start), runs_[high].Font});
            // This run already has its new start, so the loop below must begin after it or it
            // would move twice.
            ++high;
        }
    }
    std::vector<TRun> merged;
    for (const TRun& run : pieces)
        if (merged.empty() || merged.back().Font != run.Font)
            merged.push_back(run);

    // Done before the list changes length, while `high` still counts in the old list.
    if (delta != 0)
        for (std::size_t r = high; r < runs_.size(); ++r)
            runs_[r].Start = moved(runs_[r].Start);
    size_ = moved(size_);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(low);
    const std::size_t replaced = high - low;
    // Typing inside a run leaves the number of runs as it was, so the usual edit overwrites a few
    // entries without shifting the rest.
    if (replaced == merged.size()) {
        std::copy(merged.begin(), merged.end(), at);
    } else {
        runs_.erase(at, at + static_cast<std::ptrdiff_t>(replaced));
        // The position is worked out again because erase has made `at` invalid.
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(low), merged.begin(),
                     merged.end());
    }
}

// Added text takes the font of the character before it. At the start of the text it takes that of
// the first character left after the removal, and with none left, the base font. The font is
// looked up before Replace changes the runs.
void TFontShadow::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    std::uint16_t typed = 0;
    if (at > 0)
        typed = At(at - 1);
    else if (at + removed < size_)
        typed = At(at + removed);
    Replace(at, at + removed, added, typed);
}

bool TFontShadow::Fill(std::size_t begin, std::size_t end, std::uint16_t index) {
    end = std::min(end, size_);
    if (begin >= end)
        return false;
    const std::size_t run = RunAt(begin);
    const std::size_t runEnd = run + 1 < runs_.size() ? runs_[run + 1].Start : size_;
    // Neighbouring runs differ in font, so a stretch all in one font lies within a single run and
    // this one test is enough. A result of true therefore means that a font index did change.
    if (runs_[run].Font == index && runEnd >= end)
        return false;
    Replace(begin, end, end - begin, index);
    return true;
}

std::vector<std::uint16_t> TFontShadow::InternAll(const std::vector<TFont>& fonts,
                                                  const TFont& base) {
    // Counts every font as new, the worst case. Room is made before indices are handed out, since
    // Compact would drop entries that no run uses yet.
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
    end = std::min(end, size_);
    if (begin >= end)
        return {};
    // Comes before any look at runs_, as it may renumber the fonts there, and old and new runs are
    // compared by index.
    const std::vector<std::uint16_t> indexOf = InternAll(fonts, base);

    // The new runs of the stretch, from its start, neighbours in different fonts.
    std::vector<TRun> fresh;
    const auto add = [&](std::size_t start, std::uint16_t index) {
        if (fresh.empty() || fresh.back().Font != index)
            fresh.push_back(TRun{start, index});
    };
    // `covered` is the end of what has been settled so far. Given 10 to 20 and runs 12 to 16 and
    // 14 to 24, the second is cut to 16 to 20: the earlier run wins an overlap, and 10 to 12 gets
    // the base font.
    std::size_t covered = begin;
    for (const TFontRun& run : runs) {
        const std::size_t from = std::max(run.Start, covered);
        const std::size_t to = std::min(run.Start + run.Length, end);
        if (from >= to)
            continue;
        if (covered < from)
            add(covered, 0);
        // A font index outside the caller's list falls back to the base font.
        add(from, run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0);
        covered = to;
    }
    if (covered < end)
        add(covered, 0);

    // What differs from the fonts the stretch has now.
    const std::size_t first = RunAt(begin);
    const std::size_t last = RunAt(end - 1);
    std::vector<TOffsetRange> changed;
    // Walks old and new runs together, each step ending at the nearer boundary, so that one pair
    // of fonts holds for the whole step. Where both end at once, both move on.
    for (std::size_t r = first, f = 0, at = begin; at < end;) {
        const std::size_t oldEnd = std::min(end, r + 1 < runs_.size() ? runs_[r + 1].Start : size_);
        const std::size_t newEnd = f + 1 < fresh.size() ? fresh[f + 1].Start : end;
        const std::size_t stop = std::min(oldEnd, newEnd);
        if (runs_[r].Font != fresh[f].Font)
            AddRange(changed, at, stop);
        at = stop;
        r += oldEnd == stop;
        f += newEnd == stop;
    }
    if (changed.empty())
        return changed;

    // The runs from the one before the stretch to the one after it are written anew,
    // so that neighbours in one font merge.
    std::vector<TRun> pieces;
    std::size_t low = first;
    if (first > 0)
        pieces.push_back(runs_[--low]);
    // A run reaching in from before the stretch keeps its front part. If it also reaches past the
    // end, it appears a second time below for its rest.
    if (runs_[first].Start < begin)
        pieces.push_back(runs_[first]);
    pieces.insert(pieces.end(), fresh.begin(), fresh.end());
    std::size_t high = last + 1;
    const std::size_t lastEnd = high < runs_.size() ? runs_[high].Start : size_;
    if (lastEnd > end)
        pieces.push_back(TRun{end, runs_[last].Font});
    // Needed for merging: when the stretch ends exactly at a run boundary, its last font may equal
    // that of the following run. No start moves here, since the length of the text stays the same.
    if (high < runs_.size())
        pieces.push_back(runs_[high++]);
    std::vector<TRun> merged;
    for (const TRun& run : pieces)
        if (merged.empty() || merged.back().Font != run.Font)
            merged.push_back(run);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(low);
    if (high - low == merged.size()) {
        std::copy(merged.begin(), merged.end(), at);
    } else {
        runs_.erase(at, runs_.begin() + static_cast<std::ptrdiff_t>(high));
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(low), merged.begin(),
                     merged.end());
    }
    return changed;
}

// The form for the whole text: it builds the complete new list, compares it with the present one
// and then swaps the two. Runs are expected in order of their starts, as in ApplyRunsInRange.
std::vector<TOffsetRange> TFontShadow::ApplyRuns(const std::vector<TFont>& fonts,
                                                 const std::vector<TFontRun>& runs,
                                                 const TFont& base) {
    const std::vector<std::uint16_t> indexOf = InternAll(fonts, base);

    // The new runs in the same form as the kept ones, built in the buffer of the
    // runs before last, so that no colouring pays for fresh memory.
    std::vector<TRun>& fresh = spare_;
    // Every run adds at most itself and a gap before it; written through a
    // pointer, as the one loop that sees every run of the text.
    if (fresh.size() < 2 * runs.size() + 1)
        fresh.resize(2 * runs.size() + 1);
    // The buffer may still hold old runs, but a slot is written before it is read. The pointers
    // stay good because the buffer does not grow after this point.
    TRun* const first = fresh.data();
    TRun* out = first;
    const auto add = [&](std::size_t start, std::uint16_t index) {
        if (out == first || out[-1].Font != index)
            *out++ = TRun{start, index};
    };
    std::size_t covered = 0;
    for (const TFontRun& run : runs) {
        const std::size_t begin = std::min(std::max(run.Start, covered), size_);
        const std::size_t end = std::min(run.Start + run.Length, size_);
        if (covered < begin)
            add(covered, 0);
        // An empty or wholly covered run adds nothing itself. The gap before it has just been
        // added, so `covered` moves to its start to keep that gap from being counted again.
        if (begin >= end) {
            covered = begin;
            continue;
        }
        add(begin, run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0);
        covered = end;
    }
    if (covered < size_)
        add(covered, 0);
    // Cuts off the slots not written, as Differences goes by the size of the list.
    fresh.resize(static_cast<std::size_t>(out - first));

    std::vector<TOffsetRange> changed = Differences(runs_, fresh);
    // The old runs end up in spare_, ready to be overwritten by the next call.
    runs_.swap(fresh);
    return changed;
}

std::vector<TOffsetRange> TFontShadow::Differences(const std::vector<TRun>& before,
                                                   const std::vector<TRun>& after) const {
    // A recolour mostly repeats the last one: skip the runs both share at the
    // start and at the end (the same start and font in both), then walk the rest
    // in step.
    const auto same = [](const TRun& a, const TRun& b) {
        return a.Start == b.Start && a.Font == b.Font;
    };
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < common && same(before[prefix], after[prefix]))
        ++prefix;
    if (prefix == before.size() && prefix == after.size())
        return {};
    std::size_t suffix = 0;
    // The bound keeps a run already counted at the start from being counted again at the end.
    while (suffix < common - prefix &&
           same(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;

    // The last shared run may end elsewhere now: the walk starts at it.
    std::size_t o = prefix > 0 ? prefix - 1 : 0;
    std::size_t n = o;
    std::size_t at = before.empty() ? 0 : before[o].Start;
    // The shared runs at the end have equal starts and fonts, so nothing differs from the first of
    // them on. With A, B, C at 0, 5, 9 before and 0, 7, 9 after, the walk covers 0 to 9 and
    // reports only 5 to 7.
    const std::size_t stop = suffix > 0 ? before[before.size() - suffix].Start : size_;
    std::vector<TOffsetRange> changed;
    while (at < stop) {
        const std::size_t oldEnd = o + 1 < before.size() ? before[o + 1].Start : size_;
        const std::size_t newEnd = n + 1 < after.size() ? after[n + 1].Start : size_;
        const std::size_t end = std::min(oldEnd, newEnd);
        if (before[o].Font != after[n].Font)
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
