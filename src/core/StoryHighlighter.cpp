#include "StoryHighlighter.h"

#include "StringTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The colouring is a set of passes over the text, later ones winning where they
// overlap. Every pass depends on the text alone, so each one paints its ranges into
// one byte-per-offset buffer in pass order and the buffer is run-length encoded at
// the end. Searches go through memchr (directly or via string_view::find), which
// keeps the whole computation a handful of memory scans.

namespace qor {

namespace {

constexpr char SectionSign = '\xA7';
constexpr std::size_t NotFound = std::string_view::npos;

// What one offset shows in. Equal to the font-table indexes, except that every
// user font shares UserCell and its spans are kept aside in TUserSpan.
enum TCell : std::uint8_t {
    BaseCell,
    SpeechCell,
    CommentCell,
    MarkerCell,
    KeywordCell,
    RemarkCell,
    UserCell,
};

struct TUserSpan {
    std::size_t Begin;
    std::size_t End;
    std::uint16_t FontIndex;
};

std::size_t FindByte(std::string_view text, char byte, std::size_t from) {
    if (from >= text.size())
        return NotFound;
    const void* hit =
        std::memchr(text.data() + from, static_cast<unsigned char>(byte), text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : NotFound;
}

// The first offset at or after `from` whose cell differs from `value`, or `size`.
std::size_t FindOtherCell(const std::uint8_t* cells, std::size_t from, std::size_t size,
                          std::uint8_t value) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    for (; from + 16 <= size; from += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + from));
        const unsigned same =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
        if (same != 0xFFFFu)
            return from + static_cast<std::size_t>(__builtin_ctz(~same));
    }
#endif
    while (from < size && cells[from] == value)
        ++from;
    return from;
}

class TStoryPainter {
public:
    explicit TStoryPainter(std::string_view text)
        : text_(text), size_(text.size()), body_(text.find("<BODY>")),
          cells_(text.size(), BaseCell) {
        for (std::size_t at = FindByte(text_, SectionSign, 0); at != NotFound;
             at = FindByte(text_, SectionSign, at + 1))
            sectionSigns_.push_back(at);
    }

    // "§$" digits text "§%": the digits pick the user font, counted from 1.
    int UserFontPass(std::size_t userFontCount) {
        std::vector<std::size_t> starts; // offsets of "§$"
        std::vector<std::size_t> ends;   // offsets of "§%"
        for (const std::size_t at : sectionSigns_) {
            if (at + 1 >= size_)
                break;
            if (text_[at + 1] == '$')
                starts.push_back(at);
            else if (text_[at + 1] == '%')
                ends.push_back(at);
        }

        int lastFont = -1;
        std::size_t next = 0;      // cursor of the search for the next span
        std::size_t nextStart = 0; // cursor of the search for "§$" after the digits
        std::size_t nextEnd = 0;   // cursor of the search for "§%" after the digits
        std::size_t c = 0;
        for (;;) {
            while (next < starts.size() && starts[next] < c)
                ++next;
            if (next == starts.size())
                return lastFont;
            const std::size_t s = starts[next];

            std::size_t digits = 0;
            std::uint64_t value = 0;
            bool tooBig = false;
            for (std::size_t k = s + 2; k < size_ && IsDigit(text_[k]); ++k, ++digits) {
                if (!tooBig) {
                    value = value * 10 + static_cast<std::uint64_t>(text_[k] - '0');
                    tooBig = value > 2147483647u;
                }
            }
            const std::uint64_t index = (tooBig || value == 0) ? 0 : value - 1;
            if (index >= userFontCount) {
                c = s + 2;
                continue;
            }
            lastFont = static_cast<int>(index);

            // a: the last digit, or the "$". Positions p and q count from 1 after a.
            const std::size_t a = s + 1 + digits;
            while (nextStart < starts.size() && starts[nextStart] <= a)
                ++nextStart;
            while (nextEnd < ends.size() && ends[nextEnd] <= a)
                ++nextEnd;
            const std::ptrdiff_t p =
                nextStart < starts.size() ? static_cast<std::ptrdiff_t>(starts[nextStart] - a) : 0;
            const std::ptrdiff_t q =
                nextEnd < ends.size() ? static_cast<std::ptrdiff_t>(ends[nextEnd] - a) : 0;
            const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(digits);

            std::ptrdiff_t length = (p > 0 && p < q) ? p - 2 - d : q;
            if (length == 0)
                length = static_cast<std::ptrdiff_t>(size_ - a - 1);
            length += 3;
            if (length <= 0) {
                // Several digits and a "§$" right behind them: nothing to colour;
                // carry on after the digits.
                c = a + 1;
                continue;
            }
            const std::size_t end = std::min(a + static_cast<std::size_t>(length), size_);
            if (BodyGate(s)) {
                Paint(a, end, UserCell);
                userSpans_.push_back({a, end, static_cast<std::uint16_t>(UserCell + index)});
            }
            c = a + static_cast<std::size_t>(length);
        }
    }

    // From the start tag through the first end tag after it (or to the end of the
    // text); the search goes on one character after the end tag.
    void DelimitedPass(std::string_view startTag, char endTag, TCell cell, bool lineStartOnly) {
        std::size_t c = 0;
        for (;;) {
            const std::size_t s = text_.find(startTag, c);
            if (s == NotFound)
                return;
            const std::size_t e = FindByte(text_, endTag, s + 1);
            if (BodyGate(s) && (!lineStartOnly || AtLineStart(s)))
                Paint(s, e == NotFound ? size_ : e + 1, cell);
            if (e == NotFound)
                return;
            c = e + 2;
        }
    }

    // Every keyword is searched on its own, resuming one character after each
    // occurrence. Since all share one font, only the union of their occurrences
    // matters, so keywords with the same first byte share one scan. Lines hold no
    // CR or LF, so the per-line search is a search of the whole text in which
    // keywords holding CR or LF never match.
    void KeywordPass(const std::vector<std::string>& keywords) {
        std::vector<std::size_t> group;
        std::vector<std::size_t> resumeAt;
        bool scanned[256] = {};
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            if (!Searchable(keywords[k]))
                continue;
            const unsigned char first = static_cast<unsigned char>(keywords[k][0]);
            if (scanned[first])
                continue;
            scanned[first] = true;

            group.clear();
            for (std::size_t j = k; j < keywords.size(); ++j)
                if (Searchable(keywords[j]) && static_cast<unsigned char>(keywords[j][0]) == first)
                    group.push_back(j);
            resumeAt.assign(group.size(), 0);

            const auto visit = [&](std::size_t x) {
                for (std::size_t g = 0; g < group.size(); ++g) {
                    const std::string& keyword = keywords[group[g]];
                    if (x < resumeAt[g] || keyword.size() > size_ - x ||
                        std::memcmp(text_.data() + x, keyword.data(), keyword.size()) != 0)
                        continue;
                    Paint(x, x + keyword.size(), KeywordCell);
                    resumeAt[g] = x + keyword.size() + 1;
                }
            };
            if (static_cast<char>(first) == SectionSign) {
                for (const std::size_t x : sectionSigns_)
                    visit(x);
            } else {
                for (std::size_t x = FindByte(text_, static_cast<char>(first), 0); x != NotFound;
                     x = FindByte(text_, static_cast<char>(first), x + 1))
                    visit(x);
            }
        }
    }

    std::vector<TFontRun> Runs() const {
        std::vector<TFontRun> runs;
        std::size_t user = 0;
        for (std::size_t at = 0; at < size_;) {
            const std::uint8_t cell = cells_[at];
            const std::size_t end = FindOtherCell(cells_.data(), at + 1, size_, cell);
            std::uint16_t font = cell;
            if (cell == UserCell) {
                // Distinct user spans never touch (a "§" lies between them), so a
                // stretch of user cells lies inside one span.
                while (userSpans_[user].End <= at)
                    ++user;
                font = userSpans_[user].FontIndex;
            }
            runs.push_back({at, end - at, font});
            at = end;
        }
        return runs;
    }

private:
    static bool Searchable(const std::string& keyword) {
        return !keyword.empty() && keyword.find_first_of("\r\n") == std::string::npos;
    }
    // Spans open only after the first "<BODY>" (everywhere when there is none).
    bool BodyGate(std::size_t s) const { return body_ == NotFound || s > body_; }
    bool AtLineStart(std::size_t s) const {
        return s >= 2 && text_[s - 2] == '\r' && text_[s - 1] == '\n';
    }
    void Paint(std::size_t begin, std::size_t end, TCell cell) {
        end = std::min(end, size_);
        if (begin < end)
            std::memset(cells_.data() + begin, cell, end - begin);
    }

    std::string_view text_;
    std::size_t size_;
    std::size_t body_;
    std::vector<std::uint8_t> cells_;
    std::vector<std::size_t> sectionSigns_;
    std::vector<TUserSpan> userSpans_;
};

} // namespace

std::vector<TFontRun> ComputeStoryRuns(std::string_view text,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, int* lastUserFont) {
    TStoryPainter painter(text);
    const int lastFont = painter.UserFontPass(userFontCount);
    painter.DelimitedPass("\"", '"', SpeechCell, false);
    painter.DelimitedPass("(", ')', CommentCell, false);
    painter.DelimitedPass("$$", '\r', MarkerCell, true);
    painter.KeywordPass(keywords);
    painter.DelimitedPass("//", '\r', RemarkCell, true);
    if (lastUserFont)
        *lastUserFont = lastFont;
    return painter.Runs();
}

} // namespace qor
