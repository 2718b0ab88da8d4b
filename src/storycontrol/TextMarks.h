#pragma once
// Marks drawn over the story without touching its document: search matches,
// problems and misspelt words. They are layout formats merged over the story's
// colours, so they make no undo step, no change event and no modification, and
// they are never saved.
//
// Each block keeps its own marks, per layer, relative to its start; a layer is
// replaced as a whole or block by block, and each owner sets its layer again
// after edits.
#include <QTextBlockUserData>
#include <QTextCharFormat>

#include <array>
#include <cstdint>
#include <vector>

class QTextBlock;

namespace qor {

enum class TMarkLayer : std::uint8_t { Search, Problem, Spelling };
constexpr std::size_t MarkLayerCount = 3;

// A marked stretch: a start and a length in Qt characters, counted from the
// document's start (TMarkRange given to a whole layer) or from the block's start
// (marks of one block).
struct TMarkRange {
    int Position = 0;
    int Length = 0;
    bool operator==(const TMarkRange& other) const {
        return Position == other.Position && Length == other.Length;
    }
};

// How each layer looks: a search match gets a translucent highlight, a problem
// an orange wavy underline, a misspelt word a red one.
const QTextCharFormat& MarkFormat(TMarkLayer layer);

class TBlockMarks : public QTextBlockUserData {
public:
    std::array<std::vector<TMarkRange>, MarkLayerCount> Layers;
    bool Empty() const;
};

// The marks of a block's layer (relative to the block); empty when it has none.
const std::vector<TMarkRange>& BlockMarks(const QTextBlock& block, TMarkLayer layer);

} // namespace qor
