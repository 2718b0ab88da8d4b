#include "MemoryRichEdit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qor {

namespace {

// The first CR or LF in [p, end), or end.
const char* FindLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// A text cut into lines at CR, LF and CR LF, each line followed by CR LF. A final
// line break opens no further line, so an empty text gives no lines.
struct TLines {
    std::string Text;
    std::vector<std::uint16_t> Fonts; // per byte of Text
    std::vector<std::size_t> Starts;  // offset of each line in Text
};

// `room`: bytes to reserve beyond the text, so that later line edits (a header
// rewritten after loading) do not move a large text to a buffer twice its size.
TLines SplitIntoLines(std::string_view raw, const std::uint16_t* rawFonts, std::size_t room = 0) {
    TLines out;
    out.Text.reserve(raw.size() + 2 + room);
    out.Fonts.reserve(raw.size() + 2 + room);
    const auto fontAt = [&](std::size_t i) -> std::uint16_t { return rawFonts ? rawFonts[i] : 0; };
    const char* const data = raw.data();
    const std::size_t n = raw.size();
    std::size_t i = 0;
    while (i < n) {
        out.Starts.push_back(out.Text.size());
        const std::size_t j = FindLineBreak(data + i, data + n) - data;
        out.Text.append(data + i, j - i);
        if (rawFonts)
            out.Fonts.insert(out.Fonts.end(), rawFonts + i, rawFonts + j);
        else
            out.Fonts.resize(out.Fonts.size() + (j - i), 0);
        out.Text += "\r\n";
        if (j == n) {
            // The last line had no break of its own: it takes the font before it.
            const std::uint16_t font = j > 0 ? fontAt(j - 1) : 0;
            out.Fonts.insert(out.Fonts.end(), 2, font);
            break;
        }
        const std::size_t breakLength =
            (data[j] == '\r' && j + 1 < n && data[j + 1] == '\n') ? 2 : 1;
        out.Fonts.push_back(fontAt(j));
        out.Fonts.push_back(fontAt(j + breakLength - 1));
        i = j + breakLength;
    }
    return out;
}

} // namespace

MemoryRichEdit::MemoryRichEdit() : lineStart_{0} {}

MemoryRichEdit::MemoryRichEdit(const TFont& baseFont) : lineStart_{0}, baseFont_(baseFont) {}

int MemoryRichEdit::LineCount() const {
    return static_cast<int>(lineStart_.size() - 1);
}

std::string MemoryRichEdit::Line(int index) const {
    if (index < 0 || index >= LineCount())
        return {};
    const std::size_t begin = lineStart_[index];
    return text_.substr(begin, lineStart_[index + 1] - 2 - begin);
}

std::size_t MemoryRichEdit::Splice(std::size_t begin, std::size_t end, std::string_view text,
                                   const std::uint16_t* fonts) {
    // A whole new text gets room for lone LFs that become CR LF and for a header
    // rewritten after loading, in proportion to the text: a small text is cheap to
    // move, and room it never uses would cost every small text its allocation.
    const bool whole = begin == 0 && end == text_.size();
    TLines piece = SplitIntoLines(text, fonts, whole ? text.size() / 8 + 256 : 0);
    // begin and end are line starts; find their line numbers.
    const auto first = std::lower_bound(lineStart_.begin(), lineStart_.end(), begin);
    const auto last = std::lower_bound(first, lineStart_.end(), end);
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(piece.Text.size()) - static_cast<std::ptrdiff_t>(end - begin);

    if (whole) {
        runsPending_ = false; // every font is replaced anyway
        text_ = std::move(piece.Text);
        fontOf_ = std::move(piece.Fonts);
    } else {
        SettleFonts();
        text_.replace(begin, end - begin, piece.Text);
        fontOf_.erase(fontOf_.begin() + begin, fontOf_.begin() + end);
        fontOf_.insert(fontOf_.begin() + begin, piece.Fonts.begin(), piece.Fonts.end());
    }

    for (std::size_t& start : piece.Starts)
        start += begin;
    const auto removedEnd = lineStart_.erase(first, last);
    const auto inserted = lineStart_.insert(removedEnd, piece.Starts.begin(), piece.Starts.end());
    for (auto it = inserted + piece.Starts.size(); it != lineStart_.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + delta);
    ClampSelection();
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end - begin) + delta);
}

void MemoryRichEdit::InsertLine(int index, const std::string& text) {
    if (index < 0 || index > LineCount())
        return;
    const std::size_t at = lineStart_[index];
    // An empty text still inserts one (empty) line.
    const std::size_t added =
        Splice(at, at, text.empty() ? std::string_view("\r\n") : std::string_view(text), nullptr);
    change_.Add(at, 0, added);
    FireChange();
}

void MemoryRichEdit::DeleteLine(int index) {
    if (index < 0 || index >= LineCount())
        return;
    const std::size_t begin = lineStart_[index];
    const std::size_t end = lineStart_[index + 1];
    Splice(begin, end, {}, nullptr);
    change_.Add(begin, end - begin, 0);
    FireChange();
}

void MemoryRichEdit::ReplaceLines(int index, int count, const std::vector<std::string>& lines) {
    const bool breaks = HoldsLineBreaks(lines);
    if (index < 0 || index > LineCount() || count < 0 || breaks) {
        // Lines holding breaks split as InsertLine splits them, one by one.
        TRichEditControl::ReplaceLines(index, count, lines);
        return;
    }
    count = std::min(count, LineCount() - index);
    std::string joined;
    for (const std::string& line : lines)
        joined.append(line).append("\r\n");
    const std::size_t begin = lineStart_[index];
    const std::size_t end = lineStart_[index + count];
    change_.Add(begin, end - begin, Splice(begin, end, joined, nullptr));
    for (std::size_t k = 0; k < static_cast<std::size_t>(count) + lines.size(); ++k)
        FireChange();
}

void MemoryRichEdit::ClearLines() {
    const bool hadText = !text_.empty();
    change_.Add(0, text_.size(), 0);
    text_.clear();
    fontOf_.clear();
    runsPending_ = false;
    lineStart_.assign(1, 0);
    ClampSelection();
    if (hadText)
        FireChange();
}

const std::string& MemoryRichEdit::Text() const {
    return text_;
}

void MemoryRichEdit::SetText(const std::string& text) {
    Splice(0, text_.size(), text, nullptr);
    change_ = {};
}

void MemoryRichEdit::ClampSelection() {
    selStart_ = std::min(selStart_, text_.size());
    selLength_ = std::min(selLength_, text_.size() - selStart_);
}

void MemoryRichEdit::SetSelStart(std::size_t start) {
    selStart_ = std::min(start, text_.size());
    selLength_ = 0;
}

void MemoryRichEdit::SetSelLength(std::size_t length) {
    selLength_ = std::min(length, text_.size() - selStart_);
}

std::uint16_t MemoryRichEdit::Intern(const TFont& font) {
    if (font == baseFont_)
        return 0;
    const auto found = std::find(fonts_.begin() + 1, fonts_.end(), font);
    if (found != fonts_.end())
        return static_cast<std::uint16_t>(found - fonts_.begin());
    fonts_.push_back(font);
    return static_cast<std::uint16_t>(fonts_.size() - 1);
}

void MemoryRichEdit::SetSelFont(const TFont& font) {
    if (selLength_ == 0)
        return;
    SettleFonts();
    const std::uint16_t index = Intern(font);
    std::fill_n(fontOf_.begin() + selStart_, selLength_, index);
    change_ = {};
}

void MemoryRichEdit::ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin,
                                          std::size_t end, const std::vector<TFontRun>& runs) {
    end = std::min(end, text_.size());
    if (begin >= end)
        return;
    SettleFonts();
    std::vector<std::uint16_t> indexOf(fonts.size(), 0);
    for (std::size_t k = 0; k < fonts.size(); ++k)
        indexOf[k] = Intern(fonts[k]);
    for (const TFontRun& run : runs) {
        const std::size_t from = std::max(run.Start, begin);
        const std::size_t to = std::min(run.Start + run.Length, end);
        if (from < to)
            std::fill(fontOf_.begin() + from, fontOf_.begin() + to,
                      run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : std::uint16_t{0});
    }
}

void MemoryRichEdit::ApplyFontRuns(const std::vector<TFont>& fonts,
                                   const std::vector<TFontRun>& runs) {
    // The runs rewrite every offset, so the font table can start afresh.
    fonts_.assign(1, TFont{});
    std::vector<std::uint16_t> indexOf(fonts.size(), 0);
    for (std::size_t k = 0; k < fonts.size(); ++k)
        indexOf[k] = Intern(fonts[k]);

    // Keep the runs in order, without overlaps and inside the text; what they leave
    // out shows the base font.
    pendingRuns_.clear();
    pendingRuns_.reserve(runs.size());
    const std::size_t size = text_.size();
    std::size_t covered = 0;
    for (const TFontRun& run : runs) {
        const std::size_t begin = std::min(std::max(run.Start, covered), size);
        const std::size_t end = std::min(run.Start + run.Length, size);
        if (begin >= end)
            continue;
        TFontRun& kept = pendingRuns_.emplace_back();
        kept.Start = begin;
        kept.Length = end - begin;
        kept.FontIndex = run.FontIndex < indexOf.size() ? indexOf[run.FontIndex] : 0;
        covered = end;
    }
    runsPending_ = true;
}

void MemoryRichEdit::SettleFonts() {
    if (!runsPending_)
        return;
    std::size_t covered = 0;
    for (const TFontRun& run : pendingRuns_) {
        std::fill(fontOf_.begin() + covered, fontOf_.begin() + run.Start, std::uint16_t{0});
        std::fill_n(fontOf_.begin() + run.Start, run.Length, run.FontIndex);
        covered = run.Start + run.Length;
    }
    std::fill(fontOf_.begin() + covered, fontOf_.end(), std::uint16_t{0});
    runsPending_ = false;
}

TFont MemoryRichEdit::FontAt(std::size_t offset) const {
    std::uint16_t index = 0;
    if (runsPending_) {
        const auto after =
            std::upper_bound(pendingRuns_.begin(), pendingRuns_.end(), offset,
                             [](std::size_t at, const TFontRun& run) { return at < run.Start; });
        if (after != pendingRuns_.begin()) {
            const TFontRun& run = *(after - 1);
            if (offset < run.Start + run.Length)
                index = run.FontIndex;
        }
    } else if (offset < fontOf_.size()) {
        index = fontOf_[offset];
    }
    return index == 0 ? baseFont_ : fonts_[index];
}

void MemoryRichEdit::UserReplace(std::size_t start, std::size_t length, const std::string& text) {
    start = std::min(start, text_.size());
    length = std::min(length, text_.size() - start);
    if (length == 0 && text.empty())
        return;
    SettleFonts();
    const std::uint16_t typedFont = start > 0 ? fontOf_[start - 1] : 0;

    std::string raw;
    raw.reserve(text_.size() - length + text.size());
    raw.append(text_, 0, start).append(text).append(text_, start + length);
    std::vector<std::uint16_t> rawFonts;
    rawFonts.reserve(raw.size());
    rawFonts.insert(rawFonts.end(), fontOf_.begin(), fontOf_.begin() + start);
    rawFonts.insert(rawFonts.end(), text.size(), typedFont);
    rawFonts.insert(rawFonts.end(), fontOf_.begin() + start + length, fontOf_.end());

    // Line breaks may have appeared or vanished anywhere in the edit: split anew,
    // then find what really differs. A lone CR or LF at either end of the edit
    // becomes CR LF in the font of its neighbour, so the byte on each side counts
    // as changed too.
    const std::string before = text_;
    Splice(0, text_.size(), raw, rawFonts.data());
    const std::size_t common = std::min(before.size(), text_.size());
    const std::size_t prefixLimit = std::min(common, start > 0 ? start - 1 : 0);
    std::size_t prefix = 0;
    while (prefix < prefixLimit && before[prefix] == text_[prefix])
        ++prefix;
    const std::size_t after = start + length + 1; // the old bytes past the edit
    const std::size_t suffixLimit =
        std::min(common - prefix, before.size() > after ? before.size() - after : 0);
    std::size_t suffix = 0;
    while (suffix < suffixLimit &&
           before[before.size() - 1 - suffix] == text_[text_.size() - 1 - suffix])
        ++suffix;
    change_.Add(prefix, before.size() - prefix - suffix, text_.size() - prefix - suffix);
    selStart_ = std::min(start + text.size(), text_.size());
    selLength_ = 0;
    FireChange();
}

} // namespace qor
