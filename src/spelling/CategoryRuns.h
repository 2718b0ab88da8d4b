#pragma once
// The highlighter's category (TStoryCategory) of every byte of a story's text,
// kept as runs. It follows the edits of the text (new bytes take the category of
// their left neighbour until the next colouring) and takes the runs a colouring
// hands out, telling which stretches changed category.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/RichEditControl.h"
#include "core/RunList.h"

namespace qor {

// A stretch of offsets [first, second).
using TByteRange = std::pair<std::size_t, std::size_t>;

class TCategoryRuns {
public:
    // `size` bytes, all of the base category.
    void Reset(std::size_t size) { runs_.Reset(size); }
    std::size_t Size() const { return runs_.Size(); }
    // The category at an offset below Size().
    std::uint16_t At(std::size_t offset) const { return runs_.At(offset); }

    // [at, at + removed) became `added` bytes.
    void Splice(std::size_t at, std::size_t removed, std::size_t added) {
        runs_.Splice(at, removed, added);
    }

    // Takes the colouring of [begin, end): `runs` (FontIndex being the category)
    // in order; bytes they leave out are of the base category. Returns the
    // stretches whose category changed, in order.
    std::vector<TByteRange> Apply(std::size_t begin, std::size_t end,
                                  const std::vector<TFontRun>& runs);

    // Calls visit(begin, end, category) for each stretch of one category in [begin, end).
    template <typename Visit> void ForEach(std::size_t begin, std::size_t end, Visit visit) const {
        if (begin >= end || begin >= Size())
            return;
        for (std::size_t r = runs_.RunAt(begin); r < runs_.RunCount() && runs_.RunStart(r) < end;
             ++r)
            visit(std::max(begin, runs_.RunStart(r)), std::min(end, runs_.RunEnd(r)),
                  runs_.RunValue(r));
    }

private:
    TRunList runs_; // Value is the category
};

} // namespace qor
