/*
 * Keeps a sorted list of stretches that neither overlap nor touch, which is what lets the lookups
 * use binary search. Add merges whatever meets the new stretch, Remove cuts, and Splice rebuilds
 * the list through Add so that the order and the gaps hold after an edit too.
 */
#include "spelling/PendingStretches.h"

#include <algorithm>

namespace qor {

void TPendingStretches::Add(std::size_t begin, std::size_t end) {
    if (begin >= end)
        return;
    // The stretches that touch [begin, end) join it.
    auto first = std::lower_bound(stretches_.begin(), stretches_.end(), begin,
                                  [](const TByteRange& s, std::size_t b) { return s.second < b; });
    auto last = first;
    // Touching counts as meeting: with 2 to 5 and 8 to 10 in the list, adding 5 to 8 leaves the
    // single stretch 2 to 10.
    while (last != stretches_.end() && last->first <= end) {
        begin = std::min(begin, last->first);
        end = std::max(end, last->second);
        ++last;
    }
    const auto at = stretches_.erase(first, last);
    stretches_.insert(at, {begin, end});
}

void TPendingStretches::Remove(std::size_t begin, std::size_t end) {
    if (begin >= end)
        return;
    std::vector<TByteRange> kept;
    // At most one stretch can be split in two, hence room for one more.
    kept.reserve(stretches_.size() + 1);
    for (const TByteRange& s : stretches_) {
        if (s.second <= begin || s.first >= end) {
            kept.push_back(s);
            continue;
        }
        if (s.first < begin)
            kept.emplace_back(s.first, begin);
        if (s.second > end)
            kept.emplace_back(end, s.second);
    }
    stretches_ = std::move(kept);
}

void TPendingStretches::Splice(std::size_t at, std::size_t removed, std::size_t added) {
    const std::size_t oldEnd = at + removed;
    const auto moved = [&](std::size_t offset) {
        if (offset <= at)
            return offset;
        if (offset >= oldEnd)
            return offset - removed + added;
        return at + added; // inside the edit: to its end
    };
    std::vector<TByteRange> old;
    old.swap(stretches_);
    for (const TByteRange& s : old) {
        // A start inside the edit goes back to at, while an end inside it goes to the end of the
        // new bytes, so the replacement is covered whole. With 3 bytes at 5 replaced by 1, the
        // stretch 6 to 12 becomes 5 to 10.
        const std::size_t begin = s.first >= oldEnd || s.first <= at ? moved(s.first) : at;
        // Add drops stretches the edit emptied and joins those it brought together.
        Add(begin, moved(s.second));
    }
}

std::optional<TByteRange> TPendingStretches::FirstWithin(std::size_t begin, std::size_t end) const {
    auto it = std::upper_bound(stretches_.begin(), stretches_.end(), begin,
                               [](std::size_t b, const TByteRange& s) { return b < s.second; });
    if (it == stretches_.end() || it->first >= end)
        return std::nullopt;
    return TByteRange{std::max(begin, it->first), std::min(end, it->second)};
}

} // namespace qor
