/*
 * Keeps a CR LF copy of the text in step with the offsets at which its blocks start. Reset builds
 * both from scratch and Replace patches both for one edit; each ends in FixTail, which adds or
 * drops the closing CR LF. The tail gets no block start of its own.
 */
#include "storycontrol/TextMirror.h"

#include <cstring>

namespace qor {

void TTextMirror::Reset(std::string raw) {
    std::vector<std::uint32_t> starts{0};
    const char* const begin = raw.data();
    const char* const end = begin + raw.size();
    for (const char* p = begin; p < end;) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!found)
            break;
        p = static_cast<const char*>(found) + 1;
        starts.push_back(static_cast<std::uint32_t>(p - begin));
    }
    starts.shrink_to_fit();
    blockStarts_.Assign(std::move(starts));
    text_.Assign(std::move(raw));
    // The new text has no tail yet; a leftover true would make RawSize two bytes short in FixTail.
    hasTail_ = false;
    FixTail();
}

void TTextMirror::FixTail() {
    const std::size_t raw = RawSize();
    const bool wantTail = raw > 0 && text_[raw - 1] != '\n';
    if (wantTail && !hasTail_)
        text_.Insert(raw, "\r\n", 2);
    else if (!wantTail && hasTail_)
        text_.Erase(raw, 2);
    hasTail_ = wantTail;
}

void TTextMirror::Replace(std::size_t at, std::size_t length, std::string_view bytes) {
    // The breaks removed end the blocks from the one holding `at` on; those
    // added start new blocks after it.
    const std::size_t block = BlockOf(at);
    const TTextView text = View();
    std::size_t removedBreaks = 0;
    for (std::size_t x = text.find('\n', at, at + length); x != TTextView::npos;
         x = text.find('\n', x + 1, at + length))
        ++removedBreaks;
    for (; removedBreaks > 0; --removedBreaks)
        blockStarts_.Remove(block + 1);
    // Later starts move before new ones go in, since the new ones are already final offsets.
    // Putting "a\r\nb" over 3 bytes at 10 moves later starts by 1 and adds a start at 10 + 2 + 1 =
    // 13.
    blockStarts_.Shift(block, static_cast<std::ptrdiff_t>(bytes.size()) -
                                  static_cast<std::ptrdiff_t>(length));
    std::size_t added = 0;
    for (std::size_t x = bytes.find('\n'); x != std::string_view::npos; x = bytes.find('\n', x + 1))
        blockStarts_.Insert(block + 1 + added++, at + x + 1);
    text_.Replace(at, length, bytes.data(), bytes.size());
    FixTail();
}

std::size_t TTextMirror::LineCount() const {
    return hasTail_ ? BlockCount() : BlockCount() - 1;
}

std::size_t TTextMirror::BlockStart(std::size_t block) const {
    return blockStarts_.Start(block);
}

std::size_t TTextMirror::BlockLength(std::size_t block) const {
    // For "ab\r\ncd" the starts are 0 and 4: block 0 has 4 - 2 - 0 = 2 characters, and the last
    // one runs to RawSize, which leaves out the tail.
    const std::size_t end = block + 1 < BlockCount() ? BlockStart(block + 1) - 2 : RawSize();
    return end - BlockStart(block);
}

std::size_t TTextMirror::BlockOf(std::size_t offset) const {
    return blockStarts_.PartitionOf(offset);
}

std::string TTextMirror::Line(std::size_t index) const {
    if (index >= LineCount())
        return {};
    return View().substr(BlockStart(index), BlockLength(index));
}

} // namespace qor
