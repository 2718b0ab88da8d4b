#pragma once
// The highlighter's category (TStoryCategory) of every byte of a story's text,
// kept as runs. It follows the edits of the text (new bytes take the category of
// their left neighbour until the next colouring) and takes the runs a colouring
// hands out, telling which stretches changed category.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/RichEditControl.h"

namespace qor {

// A stretch of offsets [first, second).
using TByteRange = std::pair<std::size_t, std::size_t>;

class TCategoryRuns {
public:
    // `size` bytes, all of the base category.
    void Reset(std::size_t size);
    std::size_t Size() const { return size_; }
    // The category at an offset below Size().
    std::uint16_t At(std::size_t offset) const;

    // [at, at + removed) became `added` bytes.
    void Splice(std::size_t at, std::size_t removed, std::size_t added);

    // Takes the colouring of [begin, end): `runs` (FontIndex being the category)
    // in order; bytes they leave out are of the base category. Returns the
    // stretches whose category changed, in order.
    std::vector<TByteRange> Apply(std::size_t begin, std::size_t end,
                                  const std::vector<TFontRun>& runs);

    // Calls visit(begin, end, category) for each stretch of one category in [begin, end).
    template <typename Visit> void ForEach(std::size_t begin, std::size_t end, Visit visit) const {
        if (begin >= end || begin >= size_)
            return;
        for (std::size_t r = RunAt(begin); r < runs_.size() && runs_[r].Start < end; ++r) {
            const std::size_t stretchEnd = r + 1 < runs_.size() ? runs_[r + 1].Start : size_;
            visit(std::max(begin, runs_[r].Start), std::min(end, stretchEnd), runs_[r].Category);
        }
    }

private:
    struct TRun {
        std::size_t Start;
        std::uint16_t Category;
    };
    // The run holding an offset below Size().
    std::size_t RunAt(std::size_t offset) const;
    // Replaces [begin, end) by `length` bytes laid out as `middle` (starts counted
    // from `begin`, the first at 0 when length > 0), moving what follows.
    void Replace(std::size_t begin, std::size_t end, std::size_t length,
                 const std::vector<TRun>& middle);

    std::vector<TRun> runs_; // in order, the first at 0, neighbours of different categories
    std::size_t size_ = 0;
};

} // namespace qor
