#include "core/RunList.h"

#include <algorithm>

namespace qor {

void TRunList::Reset(std::size_t size) {
    size_ = size;
    runs_.clear();
    if (size > 0)
        runs_.emplace_back(0, 0);
}

std::size_t TRunList::RunAt(std::size_t offset) const {
    if (offset >= size_)
        return runs_.size();
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), offset,
                         [](std::size_t o, const TRun& run) { return o < run.Start; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

void TRunList::Replace(std::size_t begin, std::size_t end, std::size_t length,
                       const std::vector<TRun>& middle) {
    ReplaceWith(begin, end, length, middle.data(), middle.size());
}

void TRunList::Replace(std::size_t begin, std::size_t end, std::size_t length,
                       std::uint16_t value) {
    const TRun run{0, value};
    ReplaceWith(begin, end, length, &run, length > 0 ? 1 : 0);
}

void TRunList::ReplaceWith(std::size_t begin, std::size_t end, std::size_t length,
                           const TRun* middle, std::size_t count) {
    // The runs from the one before `begin` to the one holding `end` are written
    // anew, so that neighbours of one value merge; the runs after them only move.
    const std::size_t first = RunAt(begin); // runs_.size() when appending
    std::size_t low = first;
    std::vector<TRun> pieces;
    if (low > 0)
        pieces.push_back(runs_[--low]);
    if (first < runs_.size() && runs_[first].Start < begin)
        pieces.push_back(runs_[first]);
    for (std::size_t k = 0; k < count; ++k)
        pieces.emplace_back(begin + middle[k].Start, middle[k].Value);
    std::size_t high = runs_.size();
    if (end < size_) {
        const std::size_t last = RunAt(end);
        pieces.emplace_back(begin + length, runs_[last].Value);
        high = last + 1;
    }
    std::vector<TRun> merged;
    for (const TRun& run : pieces)
        if (merged.empty() || merged.back().Value != run.Value)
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

void TRunList::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    at = std::min(at, size_);
    removed = std::min(removed, size_ - at);
    std::uint16_t typed = 0;
    if (at > 0)
        typed = At(at - 1);
    else if (at + removed < size_)
        typed = At(at + removed);
    Replace(at, at + removed, added, typed);
}

} // namespace qor
