/*
 * Runs the core's check once over the document's Windows-1252 text and gathers what requests ask
 * for: findings, blocks, flow, graph, and lookups from lines and names to sections. AnalyseStory
 * works in a fixed order: text, check, graph, then the counts and names taken from the graph's
 * sections.
 */
#include "lsp/StoryAnalysis.h"

#include "lsp/TextDocument.h"
#include "spelling/CheckedText.h"

#include <algorithm>

namespace qor::lsp {

std::optional<std::size_t> TStoryAnalysis::SectionNamed(std::string_view name) const {
    const auto found = ByName.find(name);
    if (found == ByName.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::size_t> TStoryAnalysis::SectionOfLine(std::size_t line) const {
    const auto& sections = Graph.Sections;
    const auto after = std::upper_bound(
        sections.begin(), sections.end(), static_cast<int>(line) + 1,
        [](int lineNumber, const TStorySection& section) { return lineNumber < section.Line; });
    if (after == sections.begin())
        return std::nullopt;
    return static_cast<std::size_t>(after - sections.begin() - 1);
}

TStoryAnalysis AnalyseStory(const TTextDocument& document) {
    TStoryAnalysis analysis;
    analysis.Text = document.StoryText();
    analysis.LineStarts.reserve(document.Lines().size());
    std::size_t offset = 0;
    for (const TDocumentLine& line : document.Lines()) {
        analysis.LineStarts.push_back(offset);
        // The 2 is the CR LF that StoryText puts after each line.
        offset += line.Bytes.size() + 2;
    }
    // The text is Windows-1252 already: CheckStory would take a text that happens
    // to look like UTF-8 for UTF-8 and convert it once more.
    TStoryCheck check = CheckStoryText(analysis.Text, document.StoryFolder);
    analysis.Findings = std::move(check.Findings);
    analysis.Blocks = ChoiceBlocksOf(check.Lines);
    analysis.Keywords = std::move(check.Keywords);
    // A header that cannot be read gives no user fonts, as the editor shows it.
    analysis.UserFontCount = check.HeaderRead ? check.UserFontCount : 0;
    // Reads check.Flow, so it must come before the move below.
    analysis.Graph = ExtractStoryGraph(analysis.Text, check.Flow);
    analysis.Flow.emplace(std::move(check.Flow));

    if (const std::size_t body = BodyStart(analysis.Text); body > 0) {
        // The index of the first line starting after an offset is the 1-based number of the line
        // holding it. With starts 0, 10 and 25 and body 25, offset 24 gives 2.
        const auto line =
            std::upper_bound(analysis.LineStarts.begin(), analysis.LineStarts.end(), body - 1);
        analysis.BodyLine = static_cast<int>(line - analysis.LineStarts.begin());
    }
    const auto& sections = analysis.Graph.Sections;
    analysis.LinksIn.assign(sections.size(), 0);
    for (const TStoryLink& link : analysis.Graph.Links)
        if (link.Kind == TLinkKind::Section && link.To < sections.size())
            ++analysis.LinksIn[link.To];
    // emplace keeps an existing entry, so the first section of a name wins.
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!sections[i].Implicit)
            analysis.ByName.emplace(sections[i].Name, i);
    return analysis;
}

} // namespace qor::lsp
