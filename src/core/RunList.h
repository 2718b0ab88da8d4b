#pragma once
// A value (a font index, a highlighter category) for every offset of a text, kept
// as runs: each run starts where the value changes and lasts until the next run's
// start or the end of the text. Neighbouring runs always hold different values.
//
// The starts are a lazily shifted list and the values a gap array, so that an edit
// costs about the same anywhere in a long text; a run takes six bytes (texts
// stay below 4 GiB).
#include "Partitioning.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

class TRunList {
public:
    struct TRun {
        // Left unset on purpose: run buffers may grow without being cleared.
        TRun() {} // NOLINT
        TRun(std::size_t start, std::uint16_t value) : Start(start), Value(value) {}
        std::size_t Start;
        std::uint16_t Value;
    };

    // `size` offsets, all of value 0.
    void Reset(std::size_t size);
    std::size_t Size() const { return size_; }
    // The runs are in order, the first at 0, none when the text is empty.
    std::size_t RunCount() const { return values_.Size(); }
    std::size_t RunStart(std::size_t r) const { return starts_.Start(r); }
    std::uint16_t RunValue(std::size_t r) const { return values_[r]; }
    TRun Run(std::size_t r) const { return {RunStart(r), RunValue(r)}; }
    // The end of run `r`: the next run's start, or Size().
    std::size_t RunEnd(std::size_t r) const { return r + 1 < RunCount() ? RunStart(r + 1) : size_; }

    // The run holding an offset; RunCount() for Size() and beyond.
    std::size_t RunAt(std::size_t offset) const;
    // The value at an offset below Size().
    std::uint16_t At(std::size_t offset) const { return values_[RunAt(offset)]; }

    // Replaces [begin, end) by `length` offsets laid out as `middle` (starts
    // counted from `begin`, the first at 0 when length > 0), moving what follows.
    void Replace(std::size_t begin, std::size_t end, std::size_t length,
                 const std::vector<TRun>& middle);
    // The same with all `length` offsets of one value.
    void Replace(std::size_t begin, std::size_t end, std::size_t length, std::uint16_t value);

    // Replaces [at, at + removed) by `added` offsets of the value of their left
    // neighbour, at offset 0 of that of their right neighbour, else 0, as typed
    // characters take the look of the text they join.
    void Splice(std::size_t at, std::size_t removed, std::size_t added);

    // Takes `runs` as the runs of the same text (in order, the first at 0,
    // neighbours of different values).
    void Assign(const std::vector<TRun>& runs);

    // Gives every run the value map(value); different values must stay different.
    template <class TMap> void MapValues(TMap map) {
        values_.ForEachStretch(0, values_.Size(), [&](std::uint16_t* values, std::size_t count) {
            for (std::size_t k = 0; k < count; ++k)
                values[k] = map(values[k]);
        });
    }

private:
    void ReplaceWith(std::size_t begin, std::size_t end, std::size_t length, const TRun* middle,
                     std::size_t count);

    TPartitioning<std::uint32_t> starts_; // holds a 0 even when there are no runs
    TGapArray<std::vector<std::uint16_t>> values_;
    std::size_t size_ = 0;
};

} // namespace qor
