// The outline: sections with their choice blocks and options, and the folds of
// the header, the sections and the blocks.
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// Builds the outline tree and the fold list from the analysed sections, blocks and links.
// DocumentSymbols walks sections and blocks side by side and calls OptionSymbols for the options
// of each block; FoldingRanges makes a flat list instead, and both take a section's end from
// SectionEnd. The enum's values are sent as the protocol's symbol kind numbers, so they must not
// be renumbered.
enum TSymbolKind { SymbolNamespace = 3, SymbolEnum = 10, SymbolEnumMember = 22 };

// The 0-based last line of each section: the line before the next section, or the
// document's last line.
std::size_t SectionEnd(const TStoryAnalysis& analysis, std::size_t section, std::size_t lineCount) {
    const auto& sections = analysis.Graph.Sections;
    if (section + 1 < sections.size())
        return static_cast<std::size_t>(
            std::max(sections[section + 1].Line - 2, sections[section].Line - 1));
    // An empty document gives 0, as subtracting 1 from an unsigned 0 would wrap round.
    return lineCount == 0 ? 0 : lineCount - 1;
}

std::string SectionName(const TStorySection& section) {
    return section.Implicit ? "(start)" : Windows1252ToUtf8(section.Name);
}

json OptionSymbols(const TRequestPlace& place, const TChoiceBlock& block) {
    json options = json::array();
    for (const TStoryLink& link : place.Document.Analysis().Graph.Links) {
        // Links and blocks both count lines from 1, and the block's first and last lines both
        // belong to it.
        if (link.Line < block.First || link.Line > block.Last)
            continue;
        const json range =
            LineRange(place.Document, static_cast<std::size_t>(link.Line - 1), place.Encoding);
        const std::string& bytes =
            place.Document.Lines()[static_cast<std::size_t>(link.Line - 1)].Bytes;
        const std::optional<TOptionTarget> target = OptionTargetOf(bytes);
        std::string name = Windows1252ToUtf8(link.Description);
        // The protocol does not allow an empty symbol name, so an option without a description
        // gets a fixed one.
        options.push_back({{"name", name.empty() ? "(option)" : name},
                           {"detail", "?= " + Windows1252ToUtf8(target ? target->WithKey : "")},
                           {"kind", SymbolEnumMember},
                           {"range", range},
                           {"selectionRange", range}});
    }
    return options;
}

} // namespace

json DocumentSymbols(const TRequestPlace& place) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::size_t lineCount = place.Document.Lines().size();
    json out = json::array();
    // Shared by all sections and never set back, so each block is visited once; this relies on
    // sections and blocks both being in line order.
    auto block = analysis.Blocks.begin();
    for (std::size_t i = 0; i < analysis.Graph.Sections.size(); ++i) {
        const TStorySection& section = analysis.Graph.Sections[i];
        const std::size_t first = static_cast<std::size_t>(section.Line - 1);
        const std::size_t last = SectionEnd(analysis, i, lineCount);
        json children = json::array();
        for (; block != analysis.Blocks.end() && static_cast<std::size_t>(block->First - 1) <= last;
             ++block) {
            // A block that starts before this section is passed over, and no later section sees it
            // again.
            if (static_cast<std::size_t>(block->First - 1) < first)
                continue;
            const std::size_t blockLast = std::min(static_cast<std::size_t>(block->Last - 1), last);
            children.push_back(
                {{"name", "choice"},
                 {"detail",
                  "lines " + std::to_string(block->First) + "-" + std::to_string(blockLast + 1)},
                 {"kind", SymbolEnum},
                 {"range", LinesRange(place.Document, static_cast<std::size_t>(block->First - 1),
                                      blockLast, place.Encoding)},
                 {"selectionRange",
                  LineRange(place.Document, static_cast<std::size_t>(block->First - 1),
                            place.Encoding)},
                 {"children", OptionSymbols(place, *block)}});
        }
        out.push_back({{"name", SectionName(section)},
                       {"detail", std::to_string(section.Words) + " words"},
                       {"kind", SymbolNamespace},
                       {"range", LinesRange(place.Document, first, last, place.Encoding)},
                       {"selectionRange", LineRange(place.Document, first, place.Encoding)},
                       {"children", std::move(children)}});
    }
    return out;
}

json FoldingRanges(const TRequestPlace& place) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::size_t lineCount = place.Document.Lines().size();
    json out = json::array();
    auto fold = [&out](std::size_t first, std::size_t last, const char* kind) {
        // A fold needs at least two lines, so a section or block of a single line adds nothing.
        if (last > first) {
            json range = {{"startLine", first}, {"endLine", last}};
            if (kind)
                range["kind"] = kind;
            out.push_back(std::move(range));
        }
    };
    if (analysis.BodyLine > 1)
        fold(0, static_cast<std::size_t>(analysis.BodyLine - 1), "imports");
    for (std::size_t i = 0; i < analysis.Graph.Sections.size(); ++i)
        fold(static_cast<std::size_t>(analysis.Graph.Sections[i].Line - 1),
             SectionEnd(analysis, i, lineCount), "region");
    // Blocks fold to their own last line, without the cut at the section's end that
    // DocumentSymbols makes. They follow all the section folds, so the list is not in line order.
    for (const TChoiceBlock& block : analysis.Blocks)
        fold(static_cast<std::size_t>(block.First - 1), static_cast<std::size_t>(block.Last - 1),
             "region");
    return out;
}

} // namespace qor::lsp
