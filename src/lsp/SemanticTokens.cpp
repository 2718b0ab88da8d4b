// Semantic tokens: the highlighter's categories, each mapped to a standard token
// type, cut at line ends and counted in the client's columns.
//
// A large story has hundreds of thousands of numbers in its answer. They are
// written straight into the answer's text: building a json value for each of them
// costs several times what finding them does.
#include "core/StoryCategories.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>
#include <charconv>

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

// Client columns of the characters of one line, asked in increasing order. Every
// character Windows-1252 holds is one unit in UTF-16 and UTF-32, so only UTF-8
// columns and lines with characters it cannot hold need the line walked, and
// that walk goes on from the character asked before.
class TColumnCursor {
public:
    TColumnCursor(const TDocumentLine& line, TPositionEncoding encoding)
        : line_(line), encoding_(encoding),
          oneUnitEach_(line.Ascii || (encoding != TPositionEncoding::Utf8 && !line.Unstorable)) {}

    std::size_t ColumnOf(std::size_t character) {
        if (oneUnitEach_)
            return std::min(character, line_.Bytes.size());
        const std::string& utf8 = line_.Utf8;
        while (character_ < character && at_ < utf8.size()) {
            if (static_cast<unsigned char>(utf8[at_]) < 0x80) {
                ++at_;
                ++units_;
            } else {
                units_ += UnitsOf(NextCharacter(utf8, at_), encoding_);
            }
            ++character_;
        }
        return units_;
    }

private:
    const TDocumentLine& line_;
    TPositionEncoding encoding_;
    bool oneUnitEach_;
    std::size_t at_ = 0; // byte offset in Utf8 of character character_
    std::size_t character_ = 0;
    std::size_t units_ = 0; // the column of character character_
};

// The "data" array's text: five numbers a token, each relative to the token before.
// The numbers are written through a pointer into room made ahead, a few hundred
// thousand appends being the greater part of the work otherwise.
class TTokenWriter {
public:
    explicit TTokenWriter(std::string& out) : out_(out), size_(out.size()) {
        out_.resize(out_.capacity());
    }
    ~TTokenWriter() { out_.resize(size_); }

    void Add(std::size_t line, std::size_t column, std::size_t length, TTokenLook look) {
        constexpr std::size_t MostPerToken = 5 * 12;
        if (out_.size() - size_ < MostPerToken)
            out_.resize(std::max<std::size_t>(2 * out_.size(), size_ + MostPerToken));
        char* at = out_.data() + size_;
        char* const end = out_.data() + out_.size();
        for (const int value : {static_cast<int>(line - lastLine_),
                                static_cast<int>(line == lastLine_ ? column - lastColumn_ : column),
                                static_cast<int>(length), look.Type, look.Modifiers}) {
            if (!first_)
                *at++ = ',';
            first_ = false;
            at = std::to_chars(at, end, value).ptr;
        }
        size_ = static_cast<std::size_t>(at - out_.data());
        lastLine_ = line;
        lastColumn_ = column;
    }

private:
    std::string& out_;
    std::size_t size_; // what is written of out_; the rest is room
    bool first_ = true;
    std::size_t lastLine_ = 0;
    std::size_t lastColumn_ = 0;
};

} // namespace

json SemanticTokenLegend() {
    return {{"tokenTypes", {"string", "comment", "function", "keyword", "variable"}},
            {"tokenModifiers", {"declaration", "documentation"}}};
}

TJsonText SemanticTokens(const TRequestPlace& place, const std::optional<TRange>& range) {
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
    auto run =
        std::lower_bound(runs.begin(), runs.end(), begin, [](const TFontRun& r, std::size_t at) {
            return r.Start + r.Length <= at;
        });

    TJsonText answer;
    std::string& text = answer.Text;
    // About one token in two runs, each some dozen characters of text.
    text.reserve(32 + (end - begin) / 3);
    text.append("{\"data\":[");
    {
        TTokenWriter tokens(text); // gives text back its true size when it ends
        // Runs come in order, so the line of each is found by walking on from the last.
        std::size_t line = firstLine;
        std::optional<TColumnCursor> columns;
        std::size_t columnsLine = 0;
        for (; run != runs.end() && run->Start < end; ++run) {
            const TTokenLook look = LookOf(run->FontIndex);
            if (look.Type < 0)
                continue;
            const std::size_t runBegin = std::max(run->Start, begin);
            const std::size_t runEnd = std::min(run->Start + run->Length, end);
            while (line + 1 < starts.size() && starts[line + 1] <= runBegin)
                ++line;
            for (std::size_t at = line; at < lines.size() && starts[at] < runEnd; ++at) {
                const std::size_t lineEnd = starts[at] + lines[at].Bytes.size();
                const std::size_t from = std::max(runBegin, starts[at]);
                const std::size_t to = std::min(runEnd, lineEnd);
                if (to <= from)
                    continue;
                if (!columns || columnsLine != at) {
                    columns.emplace(lines[at], place.Encoding);
                    columnsLine = at;
                }
                const std::size_t column = columns->ColumnOf(from - starts[at]);
                const std::size_t length = columns->ColumnOf(to - starts[at]) - column;
                if (length > 0)
                    tokens.Add(at, column, length, look);
            }
        }
    }
    text.append("]}");
    return answer;
}

} // namespace qor::lsp
