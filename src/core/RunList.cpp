/*
 * Keeps a 16-bit value for each stretch of a text in two parallel lists, run starts and run
 * values, with size_ as the end of the last run. Both Replace overloads, and Splice through them,
 * come down to ReplaceWith, which rewrites the runs around an edit, joins equal neighbours and
 * shifts the rest. RunAt turns an offset into a run index that serves both lists, so the two have
 * to change together.
 */
#include "core/RunList.h"

#include <algorithm>

namespace qor {

void TRunList::Reset(std::size_t size) {
    size_ = size;
    starts_.Assign({0});
    values_.Clear();
    if (size > 0)
        values_.Insert(0, std::uint16_t{0});
}

// Leaves size_ alone: it has to be right already, as in ReplaceWith, which sets it before coming
// here.
void TRunList::Assign(const std::vector<TRun>& runs) {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint16_t> values;
    starts.reserve(std::max<std::size_t>(runs.size(), 1));
    values.reserve(runs.size());
    for (const TRun& run : runs) {
        starts.push_back(static_cast<std::uint32_t>(run.Start));
        values.push_back(run.Value);
    }
    if (starts.empty())
        starts.push_back(0);
    starts_.Assign(std::move(starts));
    values_.Assign(std::move(values));
}

std::size_t TRunList::RunAt(std::size_t offset) const {
    // starts_ has no entry for the end of the text, so offsets from size_ on are sorted out before
    // the search.
    if (offset >= size_)
        return RunCount();
    return starts_.PartitionOf(offset);
}

void TRunList::Replace(std::size_t begin, std::size_t end, std::size_t length,
                       const std::vector<TRun>& middle) {
    ReplaceWith(begin, end, length, middle.data(), middle.size());
}

void TRunList::Replace(std::size_t begin, std::size_t end, std::size_t length,
                       std::uint16_t value) {
    const TRun run{0, value};
    // With length 0 the run is held back, or a run without offsets would enter the list.
    ReplaceWith(begin, end, length, &run, length > 0 ? 1 : 0);
}

void TRunList::ReplaceWith(std::size_t begin, std::size_t end, std::size_t length,
                           const TRun* middle, std::size_t count) {
    // The runs from the one before `begin` to the one holding `end` are written
    // anew, so that neighbours of one value merge; the runs after them only move.
    const std::size_t runs = RunCount();
    const std::size_t first = RunAt(begin); // RunCount() when appending
    std::size_t low = first;
    std::vector<TRun> pieces;
    if (low > 0)
        pieces.push_back(Run(--low));
    if (first < runs && RunStart(first) < begin)
        pieces.push_back(Run(first));
    for (std::size_t k = 0; k < count; ++k)
        pieces.emplace_back(begin + middle[k].Start, middle[k].Value);
    std::size_t high = runs;
    if (end < size_) {
        const std::size_t last = RunAt(end);
        // What is left of the run holding `end` follows the middle. Runs 0:A, 5:B of size 10 with
        // [3, 7) replaced by two offsets of A give the pieces 0:A, 3:A, 5:B, merged to 0:A, 5:B at
        // size 8.
        pieces.emplace_back(begin + length, RunValue(last));
        high = last + 1;
    }
    std::vector<TRun> merged;
    for (const TRun& run : pieces)
        if (merged.empty() || merged.back().Value != run.Value)
            merged.push_back(run);

    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(length) - static_cast<std::ptrdiff_t>(end - begin);
    size_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(size_) + delta);
    if (runs == 0 || size_ == 0 || merged.empty()) {
        Assign(size_ == 0 ? std::vector<TRun>{} : merged);
        return;
    }
    // Runs [low, high) become `merged`, whose first run starts where run `low`
    // did; the runs after them move by delta.
    starts_.Shift(high - 1, delta);
    // The index stays at low + 1 because the later starts close up after each removal.
    for (std::size_t r = low + 1; r < high; ++r)
        starts_.Remove(low + 1);
    std::vector<std::uint16_t> values(merged.size());
    for (std::size_t k = 0; k < merged.size(); ++k) {
        values[k] = merged[k].Value;
        if (k > 0)
            starts_.Insert(low + k, merged[k].Start);
    }
    values_.Replace(low, high - low, values.data(), values.size());
}

void TRunList::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    at = std::min(at, size_);
    // `at` is clamped first, so this subtraction cannot wrap below zero.
    removed = std::min(removed, size_ - at);
    std::uint16_t typed = 0;
    if (at > 0)
        typed = At(at - 1);
    else if (at + removed < size_)
        typed = At(at + removed);
    Replace(at, at + removed, added, typed);
}

} // namespace qor
