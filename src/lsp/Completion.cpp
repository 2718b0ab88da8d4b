// Completion of link targets: after " ?= " on an option line, the markers and the
// story's own ends.
#include "core/StoryGraph.h"
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <set>

namespace qor::lsp {

namespace {

enum TCompletionKind { CompletionKeyword = 14, CompletionReference = 18 };

// The targets that name no marker: the terminator, the two ends and an exit to
// another story file.
struct TFixedTarget {
    const char* Label;
    const char* Detail;
};
constexpr TFixedTarget FixedTargets[] = {
    {".", "go on after the choice"},
    {"%%END", "end the story"},
    {"%%CLOSE", "close the story"},
    {"%%OPEN <>", "open another story file"},
};

} // namespace

json Completion(const TRequestPlace& place, const TPosition& position) {
    const auto& lines = place.Document.Lines();
    if (position.Line >= lines.size())
        return json::array();
    const std::string& line = lines[position.Line].Bytes;
    const std::size_t character = place.Document.CharacterAt(position, place.Encoding);
    // The target as far as it is typed.
    const std::optional<TOptionTarget> typed =
        OptionTargetOf(std::string_view(line).substr(0, character));
    if (!typed)
        return json::array();
    const json replaced =
        CharacterRange(place.Document, position.Line, typed->Start, character, place.Encoding);

    json items = json::array();
    auto add = [&](const std::string& label, int kind, const std::string& detail) {
        items.push_back({{"label", label},
                         {"kind", kind},
                         {"detail", detail},
                         {"filterText", label},
                         {"textEdit", {{"range", replaced}, {"newText", label}}}});
    };
    const TStoryAnalysis& analysis = place.Document.Analysis();
    std::set<std::string> seen;
    for (const TStorySection& section : analysis.Graph.Sections)
        if (!section.Implicit && seen.insert(section.Name).second)
            add(Windows1252ToUtf8(section.Name), CompletionReference,
                "marker, line " + std::to_string(section.Line));
    for (const TFixedTarget& target : FixedTargets)
        add(target.Label, CompletionKeyword, target.Detail);
    return items;
}

} // namespace qor::lsp
