#pragma once
// The answers to the requests on one document, each in the protocol's JSON. Every
// feature asks the document's analysis (the core's reading of the story).
#include "lsp/ProtocolJson.h"

#include <optional>
#include <string>

namespace qor {
class TSpeller;
}

namespace qor::lsp {

// A request that cannot be answered as asked: its message goes back to the client
// as the protocol's error answer.
struct ERequestRefused {
    int Code = -32803; // RequestFailed
    std::string Message;
};

struct TRequestPlace {
    const TTextDocument& Document;
    std::string Uri;
    TPositionEncoding Encoding = TPositionEncoding::Utf16;
};

// Diagnostics.cpp: the findings of --check, the characters Windows-1252 cannot
// hold and, with a speller, the unknown words.
json Diagnostics(const TRequestPlace& place, TSpeller* speller);

// Navigation.cpp: from a link target to its marker, from a marker or target to
// every place that names it, renaming a marker with its links, and the "links
// in" lens of each marker line.
std::optional<std::size_t> SectionNamedAt(const TRequestPlace& place, const TPosition& position);
json Definition(const TRequestPlace& place, const TPosition& position);
json References(const TRequestPlace& place, const TPosition& position, bool withDeclaration);
json PrepareRename(const TRequestPlace& place, const TPosition& position);
json Rename(const TRequestPlace& place, const TPosition& position, const std::string& newName);
json CodeLenses(const TRequestPlace& place);

// Completion.cpp: link targets after " ?= " on an option line.
json Completion(const TRequestPlace& place, const TPosition& position);

// Outline.cpp: sections with their choice blocks, and the folds.
json DocumentSymbols(const TRequestPlace& place);
json FoldingRanges(const TRequestPlace& place);

// Hover.cpp: what a marker's section is like.
json Hover(const TRequestPlace& place, const TPosition& position);

// SemanticTokens.cpp: the colouring as token types; the legend the server announces.
json SemanticTokenLegend();
TJsonText SemanticTokens(const TRequestPlace& place, const std::optional<TRange>& range);

} // namespace qor::lsp
