// Semantic tokens: the highlighter's categories, each mapped to a standard token
// type, cut at line ends and counted in the client's columns.
#include "core/StoryCategories.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// Indexes into the legend's token types.
enum TTokenType : int { TokenString, TokenComment, TokenFunction, TokenKeyword, TokenVariable };
enum TTokenModifier : int { ModifierDeclaration = 1, ModifierDocumentation = 2 };

struct TTokenLook {
    int Type = -1; // -1: no token
    int Modifiers = 0;
};

TTokenLook LookOf(std::uint16_t category) {
    switch (category) {
    case BaseCategory:
        return {};
    case SpeechCategory:
        return {TokenString, 0};
    case CommentCategory:
        return {TokenComment, 0};
    case MarkerCategory:
        return {TokenFunction, ModifierDeclaration};
    case KeywordCategory:
        return {TokenKeyword, 0};
    case RemarkCategory:
        return {TokenComment, ModifierDocumentation};
    default:
        return {TokenVariable, 0}; // the user fonts
    }
}

} // namespace

json SemanticTokenLegend() {
    return {{"tokenTypes", {"string", "comment", "function", "keyword", "variable"}},
            {"tokenModifiers", {"declaration", "documentation"}}};
}

json SemanticTokens(const TRequestPlace& place, const std::optional<TRange>& range) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const auto& lines = place.Document.Lines();
    const auto& starts = analysis.LineStarts;
    std::size_t firstLine = 0;
    std::size_t endLine = lines.size();
    if (range) {
        firstLine = std::min(range->Start.Line, lines.size());
        endLine = std::min(range->End.Line + 1, lines.size());
    }
    const std::size_t begin = firstLine < starts.size() ? starts[firstLine] : analysis.Text.size();
    const std::size_t end = endLine < starts.size() ? starts[endLine] : analysis.Text.size();

    const std::vector<TFontRun>& runs = place.Document.ColourRuns();
    std::vector<int> data;
    std::size_t lastLine = 0;
    std::size_t lastColumn = 0;
    auto emit = [&](std::size_t line, std::size_t first, std::size_t last, TTokenLook look) {
        const std::size_t column = place.Document.ClientColumn(line, first, place.Encoding);
        const std::size_t length = place.Document.ClientColumn(line, last, place.Encoding) - column;
        if (length == 0)
            return;
        data.push_back(static_cast<int>(line - lastLine));
        data.push_back(static_cast<int>(line == lastLine ? column - lastColumn : column));
        data.push_back(static_cast<int>(length));
        data.push_back(look.Type);
        data.push_back(look.Modifiers);
        lastLine = line;
        lastColumn = column;
    };
    auto run =
        std::lower_bound(runs.begin(), runs.end(), begin, [](const TFontRun& r, std::size_t at) {
            return r.Start + r.Length <= at;
        });
    for (; run != runs.end() && run->Start < end; ++run) {
        const TTokenLook look = LookOf(run->FontIndex);
        if (look.Type < 0)
            continue;
        const std::size_t runBegin = std::max(run->Start, begin);
        const std::size_t runEnd = std::min(run->Start + run->Length, end);
        std::size_t line = static_cast<std::size_t>(
            std::upper_bound(starts.begin(), starts.end(), runBegin) - starts.begin() - 1);
        for (; line < lines.size() && starts[line] < runEnd; ++line) {
            const std::size_t lineEnd = starts[line] + lines[line].Bytes.size();
            const std::size_t from = std::max(runBegin, starts[line]);
            const std::size_t to = std::min(runEnd, lineEnd);
            if (to > from)
                emit(line, from - starts[line], to - starts[line], look);
        }
    }
    return {{"data", std::move(data)}};
}

} // namespace qor::lsp
