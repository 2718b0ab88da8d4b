#pragma once
// A text seen as up to two pieces of memory one after the other, as a gap buffer
// holds it, read with offsets into the whole. Readers that look at a stretch of a
// long text (the recolour after a keystroke) use it, so that the text need not be
// moved into one piece for them.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

class TTextView {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    TTextView() = default;
    TTextView(std::string_view whole) : head_(whole) {}   // NOLINT: a text in one piece
    TTextView(const std::string& whole) : head_(whole) {} // NOLINT
    TTextView(std::string_view head, std::string_view tail) : head_(head), tail_(tail) {}

    std::size_t size() const { return head_.size() + tail_.size(); }
    bool empty() const { return size() == 0; }
    char operator[](std::size_t at) const {
        return at < head_.size() ? head_[at] : tail_[at - head_.size()];
    }
    std::string_view Head() const { return head_; }
    std::string_view Tail() const { return tail_; }

    // The first `c` in [from, to), or npos.
    std::size_t find(char c, std::size_t from = 0, std::size_t to = npos) const;
    // The first `pattern` lying wholly within [from, to), or npos.
    std::size_t find(std::string_view pattern, std::size_t from = 0, std::size_t to = npos) const;
    // The last `c` at or before `at`, or npos.
    std::size_t rfind(char c, std::size_t at) const;
    // Whether `pattern` stands at `at`.
    bool StartsWith(std::size_t at, std::string_view pattern) const;
    std::string substr(std::size_t at, std::size_t count) const;

    // Calls visit(piece, offset) for [from, to) as at most two pieces of memory;
    // `offset` is where the piece starts in the whole.
    template <class TVisit>
    void ForEachPiece(std::size_t from, std::size_t to, TVisit visit) const {
        to = std::min(to, size());
        const std::size_t split = head_.size();
        if (from < std::min(to, split))
            visit(head_.substr(from, std::min(to, split) - from), from);
        from = std::max(from, split);
        if (from < to)
            visit(tail_.substr(from - split, to - from), from);
    }

private:
    std::string_view head_;
    std::string_view tail_;
};

} // namespace qor
