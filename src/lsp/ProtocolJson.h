#pragma once
// The protocol's shapes as JSON, and the places of a story (lines and core
// columns) turned into the client's positions.
#include "lsp/TextDocument.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace qor::lsp {

using json = nlohmann::json;

// A result written as JSON text already, for answers too large to build as json
// values first.
struct TJsonText {
    std::string Text;
};

// A position from the client's JSON; throws json::exception when it is no position.
TPosition PositionOf(const json& position);
TRange RangeOf(const json& range);

json ToJson(const TPosition& position);
json ToJson(const TRange& range);

// The range of characters [first, last) of a 0-based line, in client columns.
json CharacterRange(const TTextDocument& document, std::size_t line, std::size_t first,
                    std::size_t last, TPositionEncoding encoding);
// A whole line, from its start to its end.
json LineRange(const TTextDocument& document, std::size_t line, TPositionEncoding encoding);
// From the start of line `first` to the end of line `last`.
json LinesRange(const TTextDocument& document, std::size_t first, std::size_t last,
                TPositionEncoding encoding);

json Location(const std::string& uri, json range);

} // namespace qor::lsp
