#pragma once
// A sequence kept with a gap of unused room at the place last edited, so that an
// edit moves only the items between the gap and the edit, not all that follow.
// Typing at one place costs the same anywhere in a long text.
//
// `TStorage` is the container the items live in (std::string for text, a
// std::vector for numbers); the gap is part of its size.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qor {

template <class TStorage> class TGapArray {
public:
    using TItem = typename TStorage::value_type;
    static_assert(std::is_trivially_copyable_v<TItem>);

    TGapArray() = default;
    explicit TGapArray(TStorage items) { Assign(std::move(items)); }

    // Takes `items` as the whole sequence, the gap after them.
    void Assign(TStorage items) {
        items_ = std::move(items);
        gapBegin_ = gapEnd_ = items_.size();
    }
    void Clear() { Assign(TStorage{}); }

    std::size_t Size() const { return items_.size() - GapLength(); }
    bool Empty() const { return Size() == 0; }

    TItem operator[](std::size_t index) const {
        return index < gapBegin_ ? items_[index] : items_[index + GapLength()];
    }
    TItem& operator[](std::size_t index) {
        return index < gapBegin_ ? items_[index] : items_[index + GapLength()];
    }

    // The items before and after the gap.
    const TItem* Head() const { return items_.data(); }
    std::size_t HeadSize() const { return gapBegin_; }
    const TItem* Tail() const { return items_.data() + gapEnd_; }
    std::size_t TailSize() const { return items_.size() - gapEnd_; }

    // Calls visit(first, count) for the items [begin, end) as at most two stretches
    // of memory, so that a loop over many items needs no test for the gap.
    template <class TVisit> void ForEachStretch(std::size_t begin, std::size_t end, TVisit visit) {
        if (begin < std::min(end, gapBegin_))
            visit(items_.data() + begin, std::min(end, gapBegin_) - begin);
        begin = std::max(begin, gapBegin_);
        if (begin < end)
            visit(items_.data() + begin + GapLength(), end - begin);
    }

    // Replaces the `removed` items at `at` by `count` items.
    void Replace(std::size_t at, std::size_t removed, const TItem* items, std::size_t count) {
        MoveGap(at);
        gapEnd_ += removed;
        if (GapLength() < count)
            Widen(count);
        std::copy(items, items + count, items_.data() + gapBegin_);
        gapBegin_ += count;
    }
    void Insert(std::size_t at, const TItem* items, std::size_t count) {
        Replace(at, 0, items, count);
    }
    void Insert(std::size_t at, TItem item) { Replace(at, 0, &item, 1); }
    void Erase(std::size_t at, std::size_t count) { Replace(at, count, nullptr, 0); }

    // Puts the gap at `at`: the items before it stay, those after it move.
    void MoveGap(std::size_t at) {
        if (at < gapBegin_) {
            const std::size_t moved = gapBegin_ - at;
            std::memmove(items_.data() + gapEnd_ - moved, items_.data() + at,
                         moved * sizeof(TItem));
            gapBegin_ -= moved;
            gapEnd_ -= moved;
        } else if (at > gapBegin_) {
            const std::size_t moved = at - gapBegin_;
            std::memmove(items_.data() + gapBegin_, items_.data() + gapEnd_, moved * sizeof(TItem));
            gapBegin_ += moved;
            gapEnd_ += moved;
        }
    }

    // All the items in one piece: the gap moves to the end and leaves the storage
    // (its room stays reserved for the next edit).
    const TStorage& Contiguous() {
        MoveGap(Size());
        items_.resize(gapBegin_);
        gapEnd_ = gapBegin_;
        return items_;
    }

private:
    std::size_t GapLength() const { return gapEnd_ - gapBegin_; }

    // Makes the gap hold at least `needed` items, with room for more edits.
    void Widen(std::size_t needed) {
        const std::size_t room = std::max({needed, std::size_t{64}, Size() / 32});
        const std::size_t spare = items_.capacity() - items_.size();
        if (GapLength() + spare >= needed) {
            // Room the storage has already: no new memory, and no copy of a long text
            // just opened (whose storage was sized to fit it).
            const std::size_t extra = std::min(room - GapLength(), spare);
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), extra, TItem{});
            gapEnd_ += extra;
            return;
        }
        // New storage of just the size wanted, rather than the double a growing
        // container takes.
        TStorage grown;
        grown.reserve(Size() + room);
        grown.insert(grown.end(), items_.begin(),
                     items_.begin() + static_cast<std::ptrdiff_t>(gapBegin_));
        grown.insert(grown.end(), room, TItem{});
        grown.insert(grown.end(), items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
                     items_.end());
        items_ = std::move(grown);
        gapEnd_ = gapBegin_ + room;
    }

    TStorage items_;
    std::size_t gapBegin_ = 0;
    std::size_t gapEnd_ = 0;
};

} // namespace qor
