#pragma once
// One open document: the client's Unicode text, line by line, beside the
// Windows-1252 bytes the core reads. An edit converts only the lines it touches.
#include "core/StoryHighlighter.h"
#include "lsp/TextPositions.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::lsp {

struct TStoryAnalysis;

struct TPosition {
    std::size_t Line = 0;
    std::size_t Column = 0; // in the position encoding agreed with the client
};

struct TRange {
    TPosition Start;
    TPosition End;
};

struct TDocumentLine {
    std::string Utf8;
    std::string Bytes;       // Windows-1252, one byte for each character of Utf8
    bool Unstorable = false; // Utf8 holds characters Windows-1252 has no byte for ("?" in Bytes)
    bool Ascii = true;       // then a column is the same in every encoding
};

class TTextDocument {
public:
    TTextDocument(std::string_view text, long long version);
    ~TTextDocument();
    TTextDocument(TTextDocument&&) noexcept;
    TTextDocument& operator=(TTextDocument&&) noexcept;

    // Replaces `range` (nothing: the whole text) with `text`. Positions past a
    // line's end or past the last line are taken as those ends.
    void Apply(const std::optional<TRange>& range, std::string_view text,
               TPositionEncoding encoding);

    long long Version = 0;
    // The folder of the story's file, where the pictures and stories it names are
    // sought; empty for a document that is no local file (nothing is sought).
    std::string StoryFolder;

    const std::vector<TDocumentLine>& Lines() const { return lines_; }
    // The story as the core's controls hold it: the bytes of every line, each
    // followed by CR LF.
    std::string StoryText() const;
    // The UTF-8 text, lines joined by LF.
    std::string Utf8Text() const;

    // What the core makes of the current text, worked out on first use after a change.
    const TStoryAnalysis& Analysis() const;

    // The highlighter's runs of StoryText() (categories as font indexes), worked out
    // on first use after a change, with working memory kept from one colouring to
    // the next.
    const std::vector<TFontRun>& ColourRuns() const;

    // Client columns of a line from core columns (character indexes) and back.
    std::size_t ClientColumn(std::size_t line, std::size_t character,
                             TPositionEncoding encoding) const;
    std::size_t CharacterAt(const TPosition& position, TPositionEncoding encoding) const;

private:
    std::vector<TDocumentLine> lines_;
    mutable std::unique_ptr<TStoryAnalysis> analysis_;
    mutable std::unique_ptr<TStoryRunBuilder> runBuilder_;
    // The builder's runs while they are those of the current text, else null.
    mutable const std::vector<TFontRun>* runs_ = nullptr;
};

// Windows-1252 bytes of one line of UTF-8 text, and whether a character had no byte.
TDocumentLine ConvertLine(std::string utf8);

// The story's characters that Windows-1252 cannot hold, as UTF-8, for a message.
std::vector<std::string> UnstorableCharacters(std::string_view utf8);

} // namespace qor::lsp
