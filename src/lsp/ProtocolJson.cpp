/*
 * Translates between the client's JSON positions and the document's own types. Positions read keep
 * the client's columns untouched; character ranges sent out first pass through
 * TTextDocument::ClientColumn, so core columns leave in the agreed encoding.
 */
#include "lsp/ProtocolJson.h"

namespace qor::lsp {

TPosition PositionOf(const json& position) {
    return {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()};
}

TRange RangeOf(const json& range) {
    return {PositionOf(range.at("start")), PositionOf(range.at("end"))};
}

json ToJson(const TPosition& position) {
    return {{"line", position.Line}, {"character", position.Column}};
}

json ToJson(const TRange& range) {
    return {{"start", ToJson(range.Start)}, {"end", ToJson(range.End)}};
}

json CharacterRange(const TTextDocument& document, std::size_t line, std::size_t first,
                    std::size_t last, TPositionEncoding encoding) {
    return ToJson(TRange{{line, document.ClientColumn(line, first, encoding)},
                         {line, document.ClientColumn(line, last, encoding)}});
}

json LineRange(const TTextDocument& document, std::size_t line, TPositionEncoding encoding) {
    return LinesRange(document, line, line, encoding);
}

json LinesRange(const TTextDocument& document, std::size_t first, std::size_t last,
                TPositionEncoding encoding) {
    // Bytes holds one byte for each character, so its size is the character index of the line's
    // end, which ClientColumn expects. A line past the last gets 0, and ClientColumn gives 0 for
    // it too.
    const std::size_t lastLength =
        last < document.Lines().size() ? document.Lines()[last].Bytes.size() : 0;
    return ToJson(TRange{{first, 0}, {last, document.ClientColumn(last, lastLength, encoding)}});
}

json Location(const std::string& uri, json range) {
    return {{"uri", uri}, {"range", std::move(range)}};
}

} // namespace qor::lsp
