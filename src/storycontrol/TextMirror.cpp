#include "storycontrol/TextMirror.h"

#include <algorithm>
#include <cstring>

namespace qor {

namespace {

std::size_t CountBreaks(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

} // namespace

void TTextMirror::Reset(std::string raw) {
    text_ = std::move(raw);
    hasTail_ = false;
    blockCount_ = CountBreaks(text_) + 1;
    blockStartsValid_ = false;
    FixTail();
}

void TTextMirror::FixTail() {
    const std::size_t raw = RawSize();
    const bool wantTail = raw > 0 && text_[raw - 1] != '\n';
    if (wantTail && !hasTail_)
        text_ += "\r\n";
    else if (!wantTail && hasTail_)
        text_.resize(raw);
    hasTail_ = wantTail;
}

void TTextMirror::Replace(std::size_t at, std::size_t length, std::string_view bytes) {
    const std::string_view old(text_.data() + at, length);
    const std::size_t oldBreaks = CountBreaks(old);
    const std::size_t newBreaks = CountBreaks(bytes);
    if (oldBreaks == 0 && newBreaks == 0 && blockStartsValid_) {
        // Same lines, one of them longer or shorter: move the later starts.
        const std::size_t block = BlockOf(at);
        const std::ptrdiff_t delta =
            static_cast<std::ptrdiff_t>(bytes.size()) - static_cast<std::ptrdiff_t>(length);
        for (std::size_t b = block + 1; b < blockStart_.size(); ++b)
            blockStart_[b] =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(blockStart_[b]) + delta);
    } else {
        blockStartsValid_ = false;
    }
    text_.replace(at, length, bytes);
    blockCount_ = blockCount_ + newBreaks - oldBreaks;
    FixTail();
}

std::size_t TTextMirror::LineCount() const {
    return hasTail_ ? blockCount_ : blockCount_ - 1;
}

void TTextMirror::EnsureBlockStarts() const {
    if (blockStartsValid_)
        return;
    blockStart_.clear();
    blockStart_.reserve(blockCount_);
    blockStart_.push_back(0);
    const char* const begin = text_.data();
    const char* const end = begin + RawSize();
    for (const char* p = begin; p < end;) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!found)
            break;
        p = static_cast<const char*>(found) + 1;
        blockStart_.push_back(static_cast<std::size_t>(p - begin));
    }
    blockStartsValid_ = true;
}

std::size_t TTextMirror::BlockStart(std::size_t block) const {
    EnsureBlockStarts();
    return blockStart_[block];
}

std::size_t TTextMirror::BlockLength(std::size_t block) const {
    EnsureBlockStarts();
    const std::size_t end = block + 1 < blockStart_.size() ? blockStart_[block + 1] - 2 : RawSize();
    return end - blockStart_[block];
}

std::size_t TTextMirror::BlockOf(std::size_t offset) const {
    EnsureBlockStarts();
    const auto after = std::upper_bound(blockStart_.begin(), blockStart_.end(), offset);
    return static_cast<std::size_t>(after - blockStart_.begin()) - 1;
}

std::string TTextMirror::Line(std::size_t index) const {
    if (index >= LineCount())
        return {};
    return text_.substr(BlockStart(index), BlockLength(index));
}

} // namespace qor
