#pragma once
// An ordered list that owns its entries. An entry leaves the list only by being
// destroyed; the list never holds a null entry; bad indexes do nothing.
#include <memory>
#include <utility>
#include <vector>

namespace qor {

template <typename T> class TArrayList {
public:
    TArrayList() = default;
    TArrayList(const TArrayList&) = delete;
    TArrayList& operator=(const TArrayList&) = delete;
    TArrayList(TArrayList&&) noexcept = default;
    TArrayList& operator=(TArrayList&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    // The entry, or null for an index outside the list. The list keeps ownership.
    T* Get(int index) const { return InRange(index) ? items_[index].get() : nullptr; }

    // Takes ownership only when it stores the object: a null object is ignored and
    // the caller's pointer is left alone.
    void Add(std::unique_ptr<T>&& item) {
        if (item)
            items_.push_back(std::move(item));
    }

    // Index == Count appends; index < Count destroys the entry there and stores the
    // object in its place; any other index, or a null object, leaves the list and
    // the caller's pointer as they were.
    void Put(int index, std::unique_ptr<T>&& item) {
        if (!item || index < 0)
            return;
        if (index == Count())
            Add(std::move(item));
        else if (index < Count())
            items_[index] = std::move(item);
    }

    // Destroys the entry and closes the gap; other indexes do nothing.
    void Delete(int index) {
        if (InRange(index))
            items_.erase(items_.begin() + index);
    }

    void Clear() { items_.clear(); }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<std::unique_ptr<T>> items_;
};

} // namespace qor
