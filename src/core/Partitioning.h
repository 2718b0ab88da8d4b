#pragma once
// Ordered start positions (of lines, of runs) in a text that is being edited. An
// edit shifts every start after it; rather than move them all, the shift is kept
// as one pending step that applies to the starts past a point and is carried out
// only as far as a later edit or lookup needs. An edit next to the last one then
// costs about as much as the starts between the two.
//
// `TPosition` is the stored type: std::size_t, or std::uint32_t to halve the
// memory where texts stay below 4 GiB. Sums wrap in it, which is exact as long as
// every true start fits.
#include "GapArray.h"

#include <cstddef>
#include <vector>

namespace qor {

template <class TPosition> class TPartitioning {
public:
    TPartitioning() { starts_.Insert(0, TPosition{0}); }

    // Takes `starts` (in order, the first 0) as the whole list.
    void Assign(std::vector<TPosition> starts) {
        starts_.Assign(std::move(starts));
        step_ = 0;
        stepFrom_ = 0;
    }

    std::size_t Count() const { return starts_.Size(); }
    std::size_t Start(std::size_t index) const {
        const TPosition stored = starts_[index];
        return static_cast<std::size_t>(
            static_cast<TPosition>(index > stepFrom_ ? stored + step_ : stored));
    }

    // The last partition starting at or before `position`.
    std::size_t PartitionOf(std::size_t position) const {
        std::size_t low = 0;
        std::size_t high = Count() - 1;
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (position < Start(middle))
                high = middle - 1;
            else
                low = middle;
        }
        return low;
    }

    // Moves the starts of every partition after `index` by `delta`.
    void Shift(std::size_t index, std::ptrdiff_t delta) {
        if (delta == 0)
            return;
        const auto moved = static_cast<TPosition>(delta);
        if (step_ == 0) {
            stepFrom_ = index;
            step_ = moved;
        } else if (index >= stepFrom_) {
            ApplyStep(index);
            step_ = static_cast<TPosition>(step_ + moved);
        } else if (index + Count() / 10 >= stepFrom_) {
            BackStep(index);
            step_ = static_cast<TPosition>(step_ + moved);
        } else {
            ApplyStep(Count() - 1);
            stepFrom_ = index;
            step_ = moved;
        }
        if (stepFrom_ + 1 >= Count())
            step_ = 0;
    }

    // Adds a partition as number `index` (0 < index <= Count()), starting at
    // `position`, which must keep the starts in order.
    void Insert(std::size_t index, std::size_t position) {
        // Those up to `index` hold their true starts before and after.
        if (stepFrom_ < index)
            ApplyStep(index);
        starts_.Insert(index, static_cast<TPosition>(position));
        ++stepFrom_;
    }

    // Removes partition `index` (0 < index < Count()): its stretch joins the one
    // before.
    void Remove(std::size_t index) {
        if (index > stepFrom_)
            ApplyStep(index);
        starts_.Erase(index, 1);
        --stepFrom_;
        if (stepFrom_ + 1 >= Count()) {
            stepFrom_ = Count() - 1;
            step_ = 0;
        }
    }

private:
    // Carries the step out for the partitions up to `index`.
    void ApplyStep(std::size_t index) {
        index = std::min(index, Count() - 1);
        if (step_ != 0 && index > stepFrom_)
            starts_.ForEachStretch(stepFrom_ + 1, index + 1, [this](TPosition* at, std::size_t n) {
                for (std::size_t k = 0; k < n; ++k)
                    at[k] = static_cast<TPosition>(at[k] + step_);
            });
        if (index > stepFrom_)
            stepFrom_ = index;
        if (stepFrom_ + 1 >= Count())
            step_ = 0;
    }
    // Takes the step back from the partitions after `index` up to where it began.
    void BackStep(std::size_t index) {
        if (step_ != 0 && index < stepFrom_)
            starts_.ForEachStretch(index + 1, stepFrom_ + 1, [this](TPosition* at, std::size_t n) {
                for (std::size_t k = 0; k < n; ++k)
                    at[k] = static_cast<TPosition>(at[k] - step_);
            });
        stepFrom_ = index;
    }

    TGapArray<std::vector<TPosition>> starts_;
    // The starts of the partitions after stepFrom_ lack step_.
    TPosition step_ = 0;
    std::size_t stepFrom_ = 0;
};

} // namespace qor
