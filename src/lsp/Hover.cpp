// Hover on a marker or a link target: the section's reader words, its links in,
// the fewest choices that reach it from the start and whether any path leads
// there, as the story's flow reads them.
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

namespace qor::lsp {

json Hover(const TRequestPlace& place, const TPosition& position) {
    const std::optional<std::size_t> found = SectionNamedAt(place, position);
    if (!found)
        return nullptr;
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::size_t section = *found;
    const TStorySection& about = analysis.Graph.Sections[section];
    // The flow's reading of the section: its reader words, the fewest choices that
    // reach it (-1: no path does) and whether an ending can be reached from it.
    const TFlowSection* flowSection = nullptr;
    for (const TFlowSection& candidate : analysis.Flow->Sections())
        if (!candidate.Implicit && candidate.Line + 1 == about.Line)
            flowSection = &candidate;
    const int words = flowSection ? flowSection->Words : about.Words;
    const int choices = flowSection ? flowSection->Choices : -1;
    std::string text =
        "**$$" + Windows1252ToUtf8(about.Name) + "** (line " + std::to_string(about.Line) + ")\n\n";
    text += "- reader words: " + std::to_string(words) + "\n";
    text += "- links in: " + std::to_string(analysis.LinksIn[section]) + "\n";
    text += choices >= 0
                ? "- reachable; fewest choices from the start: " + std::to_string(choices) + "\n"
                : "- unreachable: no path from the start leads here\n";
    if (flowSection && flowSection->NoWayOut)
        text += "- no way out: no ending can be reached from here\n";
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

} // namespace qor::lsp
