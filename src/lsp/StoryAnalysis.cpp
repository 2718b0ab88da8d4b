#include "lsp/StoryAnalysis.h"

#include "core/Errors.h"
#include "core/QOREditorRTF.h"
#include "lsp/TextDocument.h"
#include "spelling/CheckedText.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// The header check and the body checks, as CheckStory does them, on text that is
// already Windows-1252 (CheckStory would take a text that happens to look like
// UTF-8 for UTF-8 and convert it once more).
void CheckText(TStoryAnalysis& analysis, const std::string& storyFolder) {
    TLineTrackingEdit edit;
    TQOREditorRTF document(edit);
    edit.SetText(analysis.Text);
    std::optional<TStoryFinding> headerError = ParseHeaderFinding(document, edit);
    if (!headerError) {
        try {
            document.CheckBodyLine();
        } catch (const EQORFileError& error) {
            headerError = TStoryFinding{1, TFindingKind::Error, error.what()};
        }
    }
    const std::vector<std::string> lines = LinesOf(edit);
    analysis.Findings = CheckStoryLines(lines);
    analysis.Flow.emplace(analysis.Text, static_cast<std::size_t>(document.UserFonts.Count()));
    const std::vector<TStoryFinding> flowFindings =
        CheckStoryFlow(*analysis.Flow, lines, storyFolder);
    analysis.Findings.insert(analysis.Findings.end(), flowFindings.begin(), flowFindings.end());
    std::stable_sort(
        analysis.Findings.begin(), analysis.Findings.end(),
        [](const TStoryFinding& a, const TStoryFinding& b) { return a.Line < b.Line; });
    if (headerError) {
        const auto at = std::find_if(
            analysis.Findings.begin(), analysis.Findings.end(),
            [&](const TStoryFinding& finding) { return finding.Line >= headerError->Line; });
        analysis.Findings.insert(at, *headerError);
    }
    analysis.Blocks = ChoiceBlocksOf(lines);
    analysis.Keywords = document.Keywords;
    // A header that cannot be read gives no user fonts, as the editor shows it.
    analysis.UserFontCount = headerError ? 0 : static_cast<std::size_t>(document.UserFonts.Count());
}

} // namespace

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
        offset += line.Bytes.size() + 2;
    }
    CheckText(analysis, document.StoryFolder);
    analysis.Graph = ExtractStoryGraph(analysis.Text);

    if (const std::size_t body = BodyStart(analysis.Text); body > 0) {
        const auto line =
            std::upper_bound(analysis.LineStarts.begin(), analysis.LineStarts.end(), body - 1);
        analysis.BodyLine = static_cast<int>(line - analysis.LineStarts.begin());
    }
    const auto& sections = analysis.Graph.Sections;
    analysis.LinksIn.assign(sections.size(), 0);
    for (const TStoryLink& link : analysis.Graph.Links)
        if (link.Kind == TLinkKind::Section && link.To < sections.size())
            ++analysis.LinksIn[link.To];
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!sections[i].Implicit)
            analysis.ByName.emplace(sections[i].Name, i);
    return analysis;
}

} // namespace qor::lsp
