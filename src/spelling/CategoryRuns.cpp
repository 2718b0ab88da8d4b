/*
 * Lays a new colouring over the stored categories and reports where the two differ. The incoming
 * runs are first clipped to the range and turned into a gapless list, which is then walked side by
 * side with the old runs. The old runs are replaced only after that comparison, since it still
 * reads them.
 */
#include "spelling/CategoryRuns.h"

#include <algorithm>

namespace qor {

std::vector<TByteRange> TCategoryRuns::Apply(std::size_t begin, std::size_t end,
                                             const std::vector<TFontRun>& runs) {
    end = std::min(end, Size());
    std::vector<TByteRange> changed;
    if (begin >= end)
        return changed;
    std::vector<TRunList::TRun> middle;
    // Starts are kept relative to begin, and neighbours of one category merge. For the range 10 to
    // 20 and one run of category 5 at 12 to 15, the list becomes (0, 0), (2, 5), (5, 0).
    const auto add = [&](std::size_t start, std::uint16_t category) {
        if (!middle.empty() && middle.back().Start == start - begin)
            middle.back().Value = category;
        else if (middle.empty() || middle.back().Value != category)
            middle.emplace_back(start - begin, category);
    };
    std::size_t covered = begin;
    for (const TFontRun& run : runs) {
        const std::size_t from = std::max(run.Start, begin);
        const std::size_t to = std::min(run.Start + run.Length, end);
        if (from >= to)
            continue;
        if (from > covered)
            add(covered, 0);
        add(from, run.FontIndex);
        covered = std::max(covered, to);
    }
    if (covered < end)
        add(covered, 0);
    if (middle.empty())
        middle.emplace_back(0, 0);

    // Where the new categories differ from the old ones.
    std::size_t piece = 0;
    // Each old stretch is cut where a new piece ends, so every step compares one old category with
    // one new one. The old stretches come in ascending order, so piece never has to go back.
    ForEach(begin, end, [&](std::size_t from, std::size_t to, std::uint16_t category) {
        while (from < to) {
            while (piece + 1 < middle.size() && begin + middle[piece + 1].Start <= from)
                ++piece;
            const std::size_t pieceEnd =
                piece + 1 < middle.size() ? begin + middle[piece + 1].Start : end;
            const std::size_t stop = std::min(to, pieceEnd);
            if (middle[piece].Value != category) {
                if (!changed.empty() && changed.back().second == from)
                    changed.back().second = stop;
                else
                    changed.emplace_back(from, stop);
            }
            from = stop;
        }
    });
    if (!changed.empty()) // as a rule nothing changes while typing: no runs to move then
        runs_.Replace(begin, end, end - begin, middle);
    return changed;
}

} // namespace qor
