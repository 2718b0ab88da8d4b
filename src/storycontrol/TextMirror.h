#pragma once
// The text of the Qt control as the story document reads it: Windows-1252 bytes,
// every line followed by CR LF. Qt keeps one block per line and counts a block
// break as one character; here it is the two bytes CR LF, so a Qt position maps
// to an offset here by adding the number of the block it lies in.
//
// The raw part mirrors the Qt document block for block, each break written as
// CR LF. When the last block holds text, a final CR LF follows it that the Qt
// document does not have (the tail), so that every line ends in CR LF. An empty
// last block (after a final break) is no line of its own.
//
// The bytes are a gap buffer and the block starts a lazily shifted list, so an
// edit costs about the same anywhere in a long text. Text() puts the bytes in one
// piece, moving the gap once; readers of a stretch use View() instead.
#include "core/GapArray.h"
#include "core/Partitioning.h"
#include "core/TextView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TTextMirror {
public:
    // The whole text; `raw` is the document's text with every break as CR LF.
    void Reset(std::string raw);

    const std::string& Text() const { return text_.Contiguous(); }
    TTextView View() const {
        return {{text_.Head(), text_.HeadSize()}, {text_.Tail(), text_.TailSize()}};
    }
    std::size_t Size() const { return text_.Size(); }
    char At(std::size_t offset) const { return text_[offset]; }
    std::size_t RawSize() const { return text_.Size() - (hasTail_ ? 2 : 0); }
    bool HasTail() const { return hasTail_; }

    // Replaces [at, at + length) of the raw part by `bytes` (breaks as CR LF).
    void Replace(std::size_t at, std::size_t length, std::string_view bytes);

    // Blocks of the Qt document, the empty one after a final break included.
    std::size_t BlockCount() const { return blockStarts_.Count(); }
    // Lines in the sense of the line list: the blocks but an empty last one.
    std::size_t LineCount() const;
    std::size_t BlockStart(std::size_t block) const;
    // Characters of a block without its break.
    std::size_t BlockLength(std::size_t block) const;
    // The block holding an offset; an offset within a break belongs to the block
    // it ends, the tail to the last block.
    std::size_t BlockOf(std::size_t offset) const;
    std::string Line(std::size_t index) const;

private:
    void FixTail();

    // Text() gathers the bytes into one piece without changing them.
    mutable TGapArray<std::string> text_;
    bool hasTail_ = false;
    // The offset where each block starts (texts stay below 4 GiB).
    TPartitioning<std::uint32_t> blockStarts_;
};

} // namespace qor
