// Diagnostics: what --check finds, what the story cannot hold, unknown words.
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"
#include "spelling/CheckedText.h"
#include "spelling/StorySpelling.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// The numbers are the protocol's values for a diagnostic's severity.
enum TSeverity { SeverityError = 1, SeverityWarning = 2, SeverityInformation = 3 };

json FindingDiagnostic(const TRequestPlace& place, const TStoryFinding& finding) {
    // Findings count lines from 1, the protocol from 0; a line of 0 or less falls on the first
    // line.
    const std::size_t line = static_cast<std::size_t>(std::max(1, finding.Line) - 1);
    json range;
    // Columns count from 1 too, and 0 or less means that the finding concerns the whole line.
    // Column 5 with length 3 gives the characters 4 up to, but not including, 7.
    if (finding.Column > 0) {
        const std::size_t first = static_cast<std::size_t>(finding.Column - 1);
        range = CharacterRange(place.Document, line, first,
                               first + static_cast<std::size_t>(std::max(0, finding.Length)),
                               place.Encoding);
    } else {
        range = LineRange(place.Document, line, place.Encoding);
    }
    return {{"range", std::move(range)},
            {"severity", finding.Kind == TFindingKind::Error ? SeverityError : SeverityWarning},
            {"source", "qor"},
            {"message", Windows1252ToUtf8(finding.Message)}};
}

// One diagnostic per line that holds characters the story cannot store, from the
// first of them to the last.
void AddUnstorable(const TRequestPlace& place, json& out) {
    const auto& lines = place.Document.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].Unstorable)
            continue;
        const std::string& utf8 = lines[i].Utf8;
        std::size_t first = std::string::npos;
        std::size_t last = 0;
        std::size_t character = 0;
        // NextCharacter moves `at` on, while `character` counts whole characters, since
        // CharacterRange takes characters and not UTF-8 bytes. If the characters 2 and 5 cannot be
        // stored, the range runs from 2 to 6.
        for (std::size_t at = 0; at < utf8.size(); ++character)
            if (!Windows1252ByteOf(NextCharacter(utf8, at))) {
                // Starting from npos, the minimum keeps the first hit.
                first = std::min(first, character);
                last = character + 1;
            }
        std::string names;
        for (const std::string& ch : UnstorableCharacters(utf8))
            names += (names.empty() ? "'" : ", '") + ch + "'";
        out.push_back({{"range", CharacterRange(place.Document, i, first, last, place.Encoding)},
                       {"severity", SeverityError},
                       {"source", "qor"},
                       {"message", "Windows-1252 cannot hold " + names +
                                       "; the story file would not keep them"}});
    }
}

void AddMisspellings(const TRequestPlace& place, TSpeller& speller, json& out) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::string& text = analysis.Text;
    // The categories and the start of the body are worked out once for the whole text and shared
    // by the lines.
    const TCategoryRuns categories = StoryCategories(text);
    const std::size_t body = BodyStart(text);
    std::vector<TByteRange> words;
    for (std::size_t line = 0; line < analysis.LineStarts.size(); ++line) {
        const std::size_t begin = analysis.LineStarts[line];
        // LineStarts and Lines() are read with the same index, so they must describe the same
        // lines. The end comes from the line's own bytes.
        const std::size_t end = begin + place.Document.Lines()[line].Bytes.size();
        // The vector is reused from line to line, and AppendMisspeltWords adds to it; without the
        // clearing, words of earlier lines would be reported again.
        words.clear();
        AppendMisspeltWords(text, begin, end, body, categories, speller, words);
        // Word offsets count from the start of the text. Taking off `begin` gives the character in
        // the line, as one Windows-1252 byte is one character.
        for (const TByteRange& word : words)
            out.push_back(
                {{"range", CharacterRange(place.Document, line, word.first - begin,
                                          word.second - begin, place.Encoding)},
                 {"severity", SeverityInformation},
                 {"source", "qor-spelling"},
                 {"message",
                  "unknown word '" +
                      Windows1252ToUtf8(text.substr(word.first, word.second - word.first)) + "'"}});
    }
}

} // namespace

// The list starts with the unstorable characters, then come the findings and last the unknown
// words. A null speller leaves the words out.
json Diagnostics(const TRequestPlace& place, TSpeller* speller) {
    json out = json::array();
    AddUnstorable(place, out);
    for (const TStoryFinding& finding : place.Document.Analysis().Findings)
        out.push_back(FindingDiagnostic(place, finding));
    if (speller)
        AddMisspellings(place, *speller, out);
    return out;
}

} // namespace qor::lsp
