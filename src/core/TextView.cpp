/*
 * Searches and copies stretches of a text that lies in up to two pieces, with offsets into the
 * whole. The search for a character and substr go through ForEachPiece, which clips the range and
 * hands over a piece with its offset; the pattern search and rfind split the work at the end of
 * the head themselves. StartsWith reads through operator[], so it can compare across the seam, and
 * the pattern search relies on it there.
 */
#include "TextView.h"

#include <algorithm>
#include <cstring>

namespace qor {

std::size_t TTextView::find(char c, std::size_t from, std::size_t to) const {
    std::size_t found = npos;
    ForEachPiece(from, to, [&](std::string_view piece, std::size_t offset) {
        // ForEachPiece cannot be stopped, so after a hit in the head the visit of the tail must do
        // nothing, or it would replace the first hit.
        if (found != npos)
            return;
        if (const void* hit = std::memchr(piece.data(), c, piece.size()))
            found = offset + static_cast<std::size_t>(static_cast<const char*>(hit) - piece.data());
    });
    return found;
}

std::size_t TTextView::find(std::string_view pattern, std::size_t from, std::size_t to) const {
    to = std::min(to, size());
    if (pattern.empty())
        return from <= to ? from : npos;
    if (from >= to || to - from < pattern.size())
        return npos;
    const std::size_t split = head_.size();
    // Wholly in the head.
    if (from < split) {
        const std::size_t end = std::min(to, split);
        const std::size_t at = head_.substr(0, end).find(pattern, from);
        if (at != npos)
            return at;
        // Across the seam.
        const std::size_t first =
            std::max(from, split >= pattern.size() ? split - pattern.size() + 1 : 0);
        // With a head of 10 characters and a pattern of 3, the starts that cross the seam are 8
        // and 9.
        for (std::size_t x = first; x < split && x + pattern.size() <= to; ++x)
            if (StartsWith(x, pattern))
                return x;
    }
    // Wholly in the tail.
    const std::size_t begin = std::max(from, split);
    // A range that ends in the head stops here; `to - split` below would wrap around.
    if (begin >= to)
        return npos;
    const std::size_t at = tail_.substr(0, to - split).find(pattern, begin - split);
    return at == npos ? npos : at + split;
}

std::size_t TTextView::rfind(char c, std::size_t at) const {
    if (empty())
        return npos;
    at = std::min(at, size() - 1);
    const std::size_t split = head_.size();
    if (at >= split) {
        const std::size_t found = tail_.rfind(c, at - split);
        if (found != npos)
            return found + split;
        at = split == 0 ? npos : split - 1;
        if (at == npos)
            return npos;
    }
    return head_.rfind(c, at);
}

bool TTextView::StartsWith(std::size_t at, std::string_view pattern) const {
    if (at > size() || size() - at < pattern.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if ((*this)[at + k] != pattern[k])
            return false;
    return true;
}

std::string TTextView::substr(std::size_t at, std::size_t count) const {
    std::string out;
    // The count is cut to what is left after `at`, so npos cannot overflow the sum, and an `at`
    // past the end gives an empty string.
    const std::size_t end = at + std::min(count, size() - std::min(at, size()));
    out.reserve(end > at ? end - at : 0);
    ForEachPiece(at, end, [&](std::string_view piece, std::size_t) { out.append(piece); });
    return out;
}

} // namespace qor
