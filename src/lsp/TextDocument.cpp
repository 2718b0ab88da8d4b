/*
 * Keeps each line both as the client's UTF-8 and as Windows-1252 bytes, and carries edits and
 * columns between the two. Apply first drops the analysis and the colour runs, then converts the
 * lines it touches; Analysis and ColourRuns work their results out again when next asked. They
 * fill these caches from const methods without a lock, so callers must not run them on one
 * document at the same time.
 */
#include "lsp/TextDocument.h"

#include "core/Windows1252Utf8.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// Lines end at LF, CR LF or CR, as the protocol counts them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end; without this step it would give an extra empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // What follows the last line end is a line too, even when empty: "a\nb\n" gives "a", "b" and
    // "", and an empty text gives one empty line. A document built from it therefore has at least
    // one line, which Apply needs for lines_.back().
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

// Takes the text character by character with NextCharacter and adds exactly one byte for each, '?'
// where there is none. So an index into Bytes is also a character index of Utf8.
TDocumentLine ConvertLine(std::string utf8) {
    TDocumentLine line;
    if (IsAscii(utf8)) {
        line.Bytes = utf8;
        line.Utf8 = std::move(utf8);
        return line;
    }
    line.Ascii = false;
    line.Bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<unsigned char> byte = Windows1252ByteOf(NextCharacter(utf8, at));
        line.Unstorable = line.Unstorable || !byte;
        line.Bytes.push_back(static_cast<char>(byte ? *byte : '?'));
    }
    line.Utf8 = std::move(utf8);
    return line;
}

// Lists each character once, in the order of first appearance.
std::vector<std::string> UnstorableCharacters(std::string_view utf8) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        if (Windows1252ByteOf(NextCharacter(utf8, at)))
            continue;
        std::string ch(utf8.substr(start, at - start));
        if (std::find(found.begin(), found.end(), ch) == found.end())
            found.push_back(std::move(ch));
    }
    return found;
}

TTextDocument::TTextDocument(std::string_view text, long long version) : Version(version) {
    for (const std::string_view line : SplitLines(text))
        lines_.push_back(ConvertLine(std::string(line)));
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete type
// TStoryAnalysis, which the header only declares.
TTextDocument::~TTextDocument() = default;
TTextDocument::TTextDocument(TTextDocument&&) noexcept = default;
TTextDocument& TTextDocument::operator=(TTextDocument&&) noexcept = default;

void TTextDocument::Apply(const std::optional<TRange>& range, std::string_view text,
                          TPositionEncoding encoding) {
    // A reference got from Analysis before the edit is dead from here on.
    analysis_.reset();
    runs_ = nullptr;
    if (!range) {
        // The assignment replaces the whole object, so the folder is taken out first and put back
        // after it.
        std::string folder = std::move(StoryFolder);
        *this = TTextDocument(text, Version);
        StoryFolder = std::move(folder);
        return;
    }
    // Gives a line index and a byte offset into its Utf8. Only the line needs a check here, as
    // ByteOfColumn already stops at the line's end.
    const auto clamp = [&](const TPosition& position) {
        if (position.Line >= lines_.size())
            return std::pair(lines_.size() - 1, lines_.back().Utf8.size());
        return std::pair(position.Line,
                         ByteOfColumn(lines_[position.Line].Utf8, position.Column, encoding));
    };
    auto [startLine, startByte] = clamp(range->Start);
    auto [endLine, endByte] = clamp(range->End);
    // A range given backwards is turned round, so that the start never lies after the end.
    if (std::pair(endLine, endByte) < std::pair(startLine, startByte)) {
        std::swap(startLine, endLine);
        std::swap(startByte, endByte);
    }
    // Copies what stays of the first and last line, since both are overwritten below. With lines
    // "abc" and "def", replacing from column 1 of the first to column 2 of the second by "X\nY"
    // gives "aX" and "Yf".
    const std::string before = lines_[startLine].Utf8.substr(0, startByte);
    const std::string after = lines_[endLine].Utf8.substr(endByte);
    const std::vector<std::string_view> inserted = SplitLines(text);

    std::vector<TDocumentLine> replacement;
    replacement.reserve(inserted.size());
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        // A text without a line end is both first and last piece, and so gets both before and
        // after.
        std::string line = i == 0 ? before + std::string(inserted[i]) : std::string(inserted[i]);
        if (i + 1 == inserted.size())
            line += after;
        replacement.push_back(ConvertLine(std::move(line)));
    }
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(startLine);
    // One past the last line touched. Replacing one line by three assigns one and inserts two;
    // replacing three by one assigns one and erases two. With equal counts the erased range is
    // empty.
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(endLine) + 1;
    // Lines replaced one for one are assigned in place; only a change of the line
    // count moves the lines after it.
    const std::size_t common = std::min<std::size_t>(replacement.size(), last - first);
    std::move(replacement.begin(), replacement.begin() + static_cast<std::ptrdiff_t>(common),
              first);
    if (replacement.size() > common)
        lines_.insert(
            first + static_cast<std::ptrdiff_t>(common),
            std::make_move_iterator(replacement.begin() + static_cast<std::ptrdiff_t>(common)),
            std::make_move_iterator(replacement.end()));
    else
        lines_.erase(first + static_cast<std::ptrdiff_t>(common), last);
}

// The last line gets its CR LF as well. AnalyseStory counts the same two bytes a line for
// LineStarts, so the two must change together.
std::string TTextDocument::StoryText() const {
    std::size_t size = 0;
    for (const TDocumentLine& line : lines_)
        size += line.Bytes.size() + 2;
    std::string text;
    text.reserve(size);
    for (const TDocumentLine& line : lines_)
        text.append(line.Bytes).append("\r\n");
    return text;
}

std::string TTextDocument::Utf8Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        text.append(i ? "\n" : "").append(lines_[i].Utf8);
    return text;
}

const TStoryAnalysis& TTextDocument::Analysis() const {
    if (!analysis_)
        analysis_ = std::make_unique<TStoryAnalysis>(AnalyseStory(*this));
    return *analysis_;
}

const std::vector<TFontRun>& TTextDocument::ColourRuns() const {
    if (!runBuilder_)
        runBuilder_ = std::make_unique<TStoryRunBuilder>();
    if (!runs_) {
        const TStoryAnalysis& analysis = Analysis();
        runs_ = &runBuilder_->Compute(analysis.Text, analysis.Keywords, analysis.UserFontCount);
    }
    return *runs_;
}

std::size_t TTextDocument::ClientColumn(std::size_t line, std::size_t character,
                                        TPositionEncoding encoding) const {
    // A line past the last has column 0. For an ASCII line the stored flag saves scanning the text
    // again.
    if (line >= lines_.size())
        return 0;
    if (lines_[line].Ascii)
        return std::min(character, lines_[line].Utf8.size());
    return ColumnOfCharacter(lines_[line].Utf8, character, encoding);
}

std::size_t TTextDocument::CharacterAt(const TPosition& position,
                                       TPositionEncoding encoding) const {
    if (position.Line >= lines_.size())
        return 0;
    if (lines_[position.Line].Ascii)
        return std::min(position.Column, lines_[position.Line].Utf8.size());
    return CharacterOfColumn(lines_[position.Line].Utf8, position.Column, encoding);
}

} // namespace qor::lsp
