#pragma once
// A value (a font index, a highlighter category) for every offset of a text, kept
// as runs: each run starts where the value changes and lasts until the next run's
// start or the end of the text. Neighbouring runs always hold different values.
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
    // In order, the first at 0, none when the text is empty.
    const std::vector<TRun>& Runs() const { return runs_; }
    // The end of run `r`: the next run's start, or Size().
    std::size_t RunEnd(std::size_t r) const {
        return r + 1 < runs_.size() ? runs_[r + 1].Start : size_;
    }

    // The run holding an offset; Runs().size() for Size() and beyond.
    std::size_t RunAt(std::size_t offset) const;
    // The value at an offset below Size().
    std::uint16_t At(std::size_t offset) const { return runs_[RunAt(offset)].Value; }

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
    // neighbours of different values) and hands back the former ones, so that a
    // caller can keep their memory for the next full pass.
    void Swap(std::vector<TRun>& runs) { runs_.swap(runs); }

private:
    void ReplaceWith(std::size_t begin, std::size_t end, std::size_t length, const TRun* middle,
                     std::size_t count);

    std::vector<TRun> runs_;
    std::size_t size_ = 0;
};

} // namespace qor
