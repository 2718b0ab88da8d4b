#pragma once
// Stretches of a text still to be looked at, kept in order and apart, moved along
// with the edits of the text.
#include "spelling/CategoryRuns.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace qor {

class TPendingStretches {
public:
    bool Empty() const { return stretches_.empty(); }
    const std::vector<TByteRange>& Stretches() const { return stretches_; }
    void Clear() { stretches_.clear(); }

    void Add(std::size_t begin, std::size_t end);
    void Remove(std::size_t begin, std::size_t end);
    // [at, at + removed) became `added` bytes: later stretches move, one that held
    // the edited bytes holds what replaced them.
    void Splice(std::size_t at, std::size_t removed, std::size_t added);
    // The first pending part of [begin, end), if any.
    std::optional<TByteRange> FirstWithin(std::size_t begin, std::size_t end) const;

private:
    std::vector<TByteRange> stretches_; // in order, neither touching nor empty
};

} // namespace qor
