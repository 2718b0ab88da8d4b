#include "spelling/CategoryRuns.h"

#include <algorithm>

namespace qor {

void TCategoryRuns::Reset(std::size_t size) {
    size_ = size;
    runs_.clear();
    if (size > 0)
        runs_.push_back({0, 0});
}

std::size_t TCategoryRuns::RunAt(std::size_t offset) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), offset,
                         [](std::size_t o, const TRun& run) { return o < run.Start; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

std::uint16_t TCategoryRuns::At(std::size_t offset) const {
    return runs_[RunAt(offset)].Category;
}

void TCategoryRuns::Replace(std::size_t begin, std::size_t end, std::size_t length,
                            const std::vector<TRun>& middle) {
    // The runs from the one before `begin` to the one holding `end` are written
    // anew, so that neighbours of one category merge.
    const std::size_t first = begin < size_ ? RunAt(begin) : runs_.size();
    std::size_t low = first;
    std::vector<TRun> pieces;
    if (low > 0)
        pieces.push_back(runs_[--low]);
    if (first < runs_.size() && runs_[first].Start < begin)
        pieces.push_back(runs_[first]);
    for (const TRun& run : middle)
        pieces.push_back({begin + run.Start, run.Category});
    std::size_t high = runs_.size();
    if (end < size_) {
        const std::size_t last = RunAt(end);
        pieces.push_back({begin + length, runs_[last].Category});
        high = last + 1;
    }
    std::vector<TRun> merged;
    for (const TRun& run : pieces)
        if (merged.empty() || merged.back().Category != run.Category)
            merged.push_back(run);

    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(length) - static_cast<std::ptrdiff_t>(end - begin);
    if (delta != 0)
        for (std::size_t r = high; r < runs_.size(); ++r)
            runs_[r].Start =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(runs_[r].Start) + delta);
    size_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(size_) + delta);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(low);
    const std::size_t replaced = high - low;
    if (replaced == merged.size()) {
        std::copy(merged.begin(), merged.end(), at);
    } else {
        runs_.erase(at, at + static_cast<std::ptrdiff_t>(replaced));
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(low), merged.begin(),
                     merged.end());
    }
    if (size_ == 0)
        runs_.clear();
}

void TCategoryRuns::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    at = std::min(at, size_);
    removed = std::min(removed, size_ - at);
    std::uint16_t typed = 0;
    if (at > 0)
        typed = At(at - 1);
    else if (at + removed < size_)
        typed = At(at + removed);
    std::vector<TRun> middle;
    if (added > 0)
        middle.push_back({0, typed});
    Replace(at, at + removed, added, middle);
}

std::vector<TByteRange> TCategoryRuns::Apply(std::size_t begin, std::size_t end,
                                             const std::vector<TFontRun>& runs) {
    end = std::min(end, size_);
    std::vector<TByteRange> changed;
    if (begin >= end)
        return changed;
    std::vector<TRun> middle;
    const auto add = [&](std::size_t start, std::uint16_t category) {
        if (!middle.empty() && middle.back().Start == start - begin)
            middle.back().Category = category;
        else if (middle.empty() || middle.back().Category != category)
            middle.push_back({start - begin, category});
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
        middle.push_back({0, 0});

    // Where the new categories differ from the old ones.
    std::size_t piece = 0;
    ForEach(begin, end, [&](std::size_t from, std::size_t to, std::uint16_t category) {
        while (from < to) {
            while (piece + 1 < middle.size() && begin + middle[piece + 1].Start <= from)
                ++piece;
            const std::size_t pieceEnd =
                piece + 1 < middle.size() ? begin + middle[piece + 1].Start : end;
            const std::size_t stop = std::min(to, pieceEnd);
            if (middle[piece].Category != category) {
                if (!changed.empty() && changed.back().second == from)
                    changed.back().second = stop;
                else
                    changed.emplace_back(from, stop);
            }
            from = stop;
        }
    });
    if (!changed.empty()) // as a rule nothing changes while typing: no runs to move then
        Replace(begin, end, end - begin, middle);
    return changed;
}

} // namespace qor
