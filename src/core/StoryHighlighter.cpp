#include "StoryHighlighter.h"

#include "StringTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QOR_X86_SIMD 1
#endif

// The colouring is a set of passes over the text, later ones winning where they
// overlap. Every pass depends on the text alone, so each pass lists the ranges it
// colours, and one sweep along the text then merges the lists into runs.
//
// The passes search for a few bytes only (quote, parentheses, dollar, slash, percent,
// CR, the section sign and the first bytes of the keywords), and a story is dense
// with them. So instead of one memchr call per hit, one vector scan records where
// each of those bytes occurs as a bitmap, and the passes walk the bitmaps; two-byte
// tags such as "$$" and "§$" are found by combining two bitmaps.

namespace qor {

namespace {

constexpr char SectionSign = '\xA7';
constexpr std::size_t NotFound = std::string_view::npos;
constexpr std::size_t BlockSize = 64; // text bytes per bitmap word

// Font-table indexes (TQOREditorRTF::TStoryFontIndex); user font i is FirstUserFont + i.
enum TFontIndex : std::uint16_t {
    BaseFont,
    SpeechFont,
    CommentFont,
    MarkerFont,
    KeywordFont,
    RemarkFont,
    FirstUserFont,
};
enum TPass : std::size_t { UserPass, SpeechPass, CommentPass, MarkerPass, KeywordPass, RemarkPass };

std::size_t FindByte(std::string_view text, char byte, std::size_t from) {
    if (from >= text.size())
        return NotFound;
    const void* hit =
        std::memchr(text.data() + from, static_cast<unsigned char>(byte), text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : NotFound;
}

// Bitmap builders: for `blocks` whole blocks of 64 bytes starting at `data`, word
// firstWord + b of bitmap k (at bitmaps + k * words) gets bit i set where byte i of
// block b equals bytes[k].
using TBitmapBuilder = void (*)(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                                std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                                std::size_t firstWord);

#if defined(QOR_X86_SIMD)
// Each builder takes the targets four at a time over all blocks: a loaded block is
// compared with four targets held in registers. A last group of fewer than four
// repeats its last target, writing that bitmap more than once.

void BuildBitmapsSse2(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                      std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                      std::size_t firstWord) {
    const auto mask = [](__m128i v, __m128i t) {
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, t))));
    };
    for (std::size_t k = 0; k < byteCount; k += 4) {
        __m128i t[4];
        std::uint64_t* out[4];
        for (std::size_t g = 0; g < 4; ++g) {
            const std::size_t target = std::min(k + g, byteCount - 1);
            t[g] = _mm_set1_epi8(static_cast<char>(bytes[target]));
            out[g] = bitmaps + target * words + firstWord;
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto* p = reinterpret_cast<const __m128i*>(data + b * BlockSize);
            const __m128i v0 = _mm_loadu_si128(p);
            const __m128i v1 = _mm_loadu_si128(p + 1);
            const __m128i v2 = _mm_loadu_si128(p + 2);
            const __m128i v3 = _mm_loadu_si128(p + 3);
            for (std::size_t g = 0; g < 4; ++g)
                out[g][b] = mask(v0, t[g]) | mask(v1, t[g]) << 16 | mask(v2, t[g]) << 32 |
                            mask(v3, t[g]) << 48;
        }
    }
}

__attribute__((target("avx2"))) void BuildBitmapsAvx2(const char* data, std::size_t blocks,
                                                      const std::uint8_t* bytes,
                                                      std::size_t byteCount, std::uint64_t* bitmaps,
                                                      std::size_t words, std::size_t firstWord) {
    for (std::size_t k = 0; k < byteCount; k += 4) {
        __m256i t[4];
        std::uint64_t* out[4];
        for (std::size_t g = 0; g < 4; ++g) {
            const std::size_t target = std::min(k + g, byteCount - 1);
            t[g] = _mm256_set1_epi8(static_cast<char>(bytes[target]));
            out[g] = bitmaps + target * words + firstWord;
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto* p = reinterpret_cast<const __m256i*>(data + b * BlockSize);
            const __m256i v0 = _mm256_loadu_si256(p);
            const __m256i v1 = _mm256_loadu_si256(p + 1);
            for (std::size_t g = 0; g < 4; ++g) {
                const auto low =
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v0, t[g])));
                const auto high =
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v1, t[g])));
                out[g][b] = low | static_cast<std::uint64_t>(high) << 32;
            }
        }
    }
}

__attribute__((target("avx512bw"))) void
BuildBitmapsAvx512(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                   std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                   std::size_t firstWord) {
    for (std::size_t k = 0; k < byteCount; k += 4) {
        __m512i t[4];
        std::uint64_t* out[4];
        for (std::size_t g = 0; g < 4; ++g) {
            const std::size_t target = std::min(k + g, byteCount - 1);
            t[g] = _mm512_set1_epi8(static_cast<char>(bytes[target]));
            out[g] = bitmaps + target * words + firstWord;
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            const __m512i v = _mm512_loadu_si512(data + b * BlockSize);
            for (std::size_t g = 0; g < 4; ++g)
                out[g][b] = _mm512_cmpeq_epi8_mask(v, t[g]);
        }
    }
}

#endif

// Any processor.
void BuildBitmapsPortable(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                          std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                          std::size_t firstWord) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const char* p = data + b * BlockSize;
        for (std::size_t k = 0; k < byteCount; ++k) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < BlockSize; ++i)
                bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(p[i]) == bytes[k])
                        << i;
            bitmaps[k * words + firstWord + b] = bits;
        }
    }
}

// The widest builder the processor runs, no wider than asked for.
TBitmapBuilder ChooseBitmapBuilder(TScanWidth width) {
#if defined(QOR_X86_SIMD)
    if (width == TScanWidth::Best || width == TScanWidth::Avx512) {
        if (__builtin_cpu_supports("avx512bw"))
            return BuildBitmapsAvx512;
        width = TScanWidth::Avx2;
    }
    if (width == TScanWidth::Avx2) {
        if (__builtin_cpu_supports("avx2"))
            return BuildBitmapsAvx2;
        width = TScanWidth::Sse2;
    }
    if (width == TScanWidth::Sse2)
        return BuildBitmapsSse2;
#else
    (void)width;
#endif
    return BuildBitmapsPortable;
}

// The words of one byte bitmap.
struct TWords {
    const std::uint64_t* bits;
    std::uint64_t operator()(std::size_t word) const { return bits[word]; }
};

// The words of a two-byte bitmap: bit i of word w is set where the bytes at offsets
// 64 w + i and 64 w + i + 1 are the first and the second byte.
struct TPairWords {
    const std::uint64_t* first;
    const std::uint64_t* second;
    std::size_t words;
    std::uint64_t operator()(std::size_t word) const {
        const std::uint64_t carry = word + 1 < words ? second[word + 1] << 63 : 0;
        return first[word] & ((second[word] >> 1) | carry);
    }
};

bool Searchable(const std::string& keyword) {
    return !keyword.empty() && keyword.find_first_of("\r\n") == std::string::npos;
}

} // namespace

class TStoryRunBuilder::TPainter {
public:
    TPainter(TStoryRunBuilder& scratch, std::string_view text,
             const std::vector<std::string>& keywords)
        : s_(scratch), text_(text), size_(text.size()), body_(text.find("<BODY>")),
          keywords_(keywords) {
        for (std::vector<TFontRun>& spans : s_.spans_)
            spans.clear();
        BuildBitmaps();
    }

    // "§$" digits text "§%": the digits pick the user font, counted from 1.
    int UserFontPass(std::size_t userFontCount) {
        std::vector<std::size_t>& starts = s_.startTags_;
        std::vector<std::size_t>& ends = s_.endTags_;
        starts.clear();
        ends.clear();
        ForEachPair(SectionSign, '$', [&](std::size_t at) { starts.push_back(at); });
        ForEachPair(SectionSign, '%', [&](std::size_t at) { ends.push_back(at); });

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
            const auto d = static_cast<std::ptrdiff_t>(digits);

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
            if (BodyGate(s))
                Colour(UserPass, a, a + static_cast<std::size_t>(length),
                       static_cast<std::uint16_t>(FirstUserFont + index));
            c = a + static_cast<std::size_t>(length);
        }
    }

    // From the start tag (one or two bytes) through the first end byte after it, or
    // to the end of the text; the search goes on one character after the end byte.
    void DelimitedPass(TPass pass, std::string_view startTag, char endTag, TFontIndex font,
                       bool lineStartOnly) {
        const bool pair = startTag.size() == 2;
        for (std::size_t c = 0;;) {
            const std::size_t s =
                pair ? NextPair(startTag[0], startTag[1], c) : Next(startTag[0], c);
            if (s == NotFound)
                return;
            const std::size_t e = Next(endTag, s + 1);
            if (BodyGate(s) && (!lineStartOnly || AtLineStart(s)))
                Colour(pass, s, e == NotFound ? size_ : e + 1, font);
            if (e == NotFound)
                return;
            c = e + 2;
        }
    }

    // Every keyword is searched on its own, resuming one character after each
    // occurrence. Since all share one font, only the union of their occurrences
    // matters, so one walk over the first bytes of all keywords serves them all.
    // Lines hold no CR or LF, so the per-line search is a search of the whole text
    // in which keywords holding CR or LF never match.
    void KeywordsPass() {
        struct TKeyword {
            std::string_view text;
            std::size_t resumeAt;
        };
        std::array<std::vector<TKeyword>, 256> byFirstByte;
        std::vector<const std::uint64_t*> firstByteBitmaps;
        for (const std::string& keyword : keywords_) {
            if (!Searchable(keyword))
                continue;
            const auto first = static_cast<unsigned char>(keyword[0]);
            if (byFirstByte[first].empty())
                firstByteBitmaps.push_back(BitmapOf(keyword[0]));
            byFirstByte[first].push_back({keyword, 0});
        }

        std::vector<TFontRun>& spans = s_.spans_[KeywordPass];
        for (std::size_t word = 0; word < words_; ++word) {
            std::uint64_t m = 0;
            for (const std::uint64_t* bits : firstByteBitmaps)
                m |= bits[word];
            for (; m != 0; m &= m - 1) {
                const std::size_t x =
                    word * BlockSize + static_cast<std::size_t>(__builtin_ctzll(m));
                const std::string_view rest = text_.substr(x);
                for (TKeyword& keyword : byFirstByte[static_cast<unsigned char>(rest[0])]) {
                    const std::size_t length = keyword.text.size();
                    if (length > rest.size() || (length > 1 && rest[1] != keyword.text[1]) ||
                        x < keyword.resumeAt || rest.compare(0, length, keyword.text) != 0)
                        continue;
                    keyword.resumeAt = x + length + 1;
                    // Occurrences come in text order; touching ones merge.
                    if (!spans.empty() && x <= spans.back().Start + spans.back().Length)
                        spans.back().Length =
                            std::max(spans.back().Length, x + length - spans.back().Start);
                    else
                        spans.push_back({x, length, KeywordFont});
                }
            }
        }
    }

    // The runs, from the passes' range lists: at every offset the latest pass that
    // covers it wins, the base font where none does. Each list is sorted and free of
    // overlaps, so one sweep along the text settles it.
    void EncodeRuns() {
        std::vector<TFontRun>& runs = s_.runs_;
        runs.clear();
        std::array<const TFontRun*, PassCount> current{};
        std::array<const TFontRun*, PassCount> last{};
        for (std::size_t pass = 0; pass < PassCount; ++pass) {
            current[pass] = s_.spans_[pass].data();
            last[pass] = current[pass] + s_.spans_[pass].size();
        }
        for (std::size_t at = 0; at < size_;) {
            // From the latest pass down: the first one covering `at` wins until its
            // range ends or a later pass starts a range; lower passes do not matter.
            std::uint16_t font = BaseFont;
            std::size_t end = size_;
            for (std::size_t pass = PassCount; pass-- > 0;) {
                const TFontRun*& span = current[pass];
                while (span != last[pass] && span->Start + span->Length <= at)
                    ++span;
                if (span == last[pass])
                    continue;
                if (span->Start <= at) {
                    font = span->FontIndex;
                    end = std::min(end, span->Start + span->Length);
                    break;
                }
                end = std::min(end, span->Start);
            }
            if (!runs.empty() && runs.back().FontIndex == font) {
                runs.back().Length += end - at;
            } else {
                TFontRun& run = runs.emplace_back();
                run.Start = at;
                run.Length = end - at;
                run.FontIndex = font;
            }
            at = end;
        }
    }

private:
    void BuildBitmaps() {
        slotOf_.fill(-1);
        std::size_t count = 0;
        const auto want = [&](char byte) {
            const auto b = static_cast<unsigned char>(byte);
            if (slotOf_[b] < 0) {
                slotOf_[b] = static_cast<short>(count);
                bytes_[count++] = b;
            }
        };
        for (const char byte : {'"', '(', ')', '$', '/', '%', '\r', SectionSign})
            want(byte);
        for (const std::string& keyword : keywords_)
            if (Searchable(keyword))
                want(keyword[0]);

        words_ = (size_ + BlockSize - 1) / BlockSize;
        s_.bitmaps_.resize(count * words_);
        bitmaps_ = s_.bitmaps_.data();
        const TBitmapBuilder build = ChooseBitmapBuilder(s_.width_);
        const std::size_t wholeBlocks = size_ / BlockSize;
        build(text_.data(), wholeBlocks, bytes_.data(), count, bitmaps_, words_, 0);
        if (wholeBlocks < words_) {
            // The last, partial block: padding bits are cleared below.
            std::array<char, BlockSize> tail{};
            std::memcpy(tail.data(), text_.data() + wholeBlocks * BlockSize,
                        size_ - wholeBlocks * BlockSize);
            build(tail.data(), 1, bytes_.data(), count, bitmaps_, words_, wholeBlocks);
            const std::uint64_t valid = (std::uint64_t{1} << (size_ % BlockSize)) - 1;
            for (std::size_t k = 0; k < count; ++k)
                bitmaps_[k * words_ + wholeBlocks] &= valid;
        }
    }

    const std::uint64_t* BitmapOf(char byte) const {
        const short slot = slotOf_[static_cast<unsigned char>(byte)];
        return slot < 0 ? nullptr : bitmaps_ + static_cast<std::size_t>(slot) * words_;
    }

    // The first occurrence of `byte` at or after `from`.
    std::size_t Next(char byte, std::size_t from) const {
        const std::uint64_t* bits = BitmapOf(byte);
        if (!bits)
            return FindByte(text_, byte, from);
        return NextBit(TWords{bits}, from);
    }

    // The first occurrence of the two bytes `first` `second` at or after `from`.
    std::size_t NextPair(char first, char second, std::size_t from) const {
        return NextBit(PairWords(first, second), from);
    }

    TPairWords PairWords(char first, char second) const {
        return {BitmapOf(first), BitmapOf(second), words_};
    }

    template <typename Words> std::size_t NextBit(Words wordAt, std::size_t from) const {
        std::size_t word = from / BlockSize;
        if (word >= words_)
            return NotFound;
        std::uint64_t m = wordAt(word) & (~std::uint64_t{0} << (from % BlockSize));
        while (m == 0) {
            if (++word == words_)
                return NotFound;
            m = wordAt(word);
        }
        return word * BlockSize + static_cast<std::size_t>(__builtin_ctzll(m));
    }

    // Calls visit(offset) for every occurrence of the two bytes, in text order.
    template <typename Visit> void ForEachPair(char first, char second, Visit visit) const {
        const auto wordAt = PairWords(first, second);
        for (std::size_t word = 0; word < words_; ++word)
            for (std::uint64_t m = wordAt(word); m != 0; m &= m - 1)
                visit(word * BlockSize + static_cast<std::size_t>(__builtin_ctzll(m)));
    }

    // Spans open only after the first "<BODY>" (everywhere when there is none).
    bool BodyGate(std::size_t s) const { return body_ == NotFound || s > body_; }
    bool AtLineStart(std::size_t s) const {
        return s >= 2 && text_[s - 2] == '\r' && text_[s - 1] == '\n';
    }
    // Ranges reaching past the text are cut at its end.
    void Colour(TPass pass, std::size_t begin, std::size_t end, std::uint16_t font) {
        end = std::min(end, size_);
        if (begin < end)
            s_.spans_[pass].push_back({begin, end - begin, font});
    }

    TStoryRunBuilder& s_;
    std::string_view text_;
    std::size_t size_;
    std::size_t body_;
    const std::vector<std::string>& keywords_;
    std::array<short, 256> slotOf_{};
    std::array<std::uint8_t, 256> bytes_{};
    std::uint64_t* bitmaps_ = nullptr;
    std::size_t words_ = 0;
};

const std::vector<TFontRun>& TStoryRunBuilder::Compute(std::string_view text,
                                                       const std::vector<std::string>& keywords,
                                                       std::size_t userFontCount,
                                                       int* lastUserFont) {
    TPainter painter(*this, text, keywords);
    const int lastFont = painter.UserFontPass(userFontCount);
    painter.DelimitedPass(SpeechPass, "\"", '"', SpeechFont, false);
    painter.DelimitedPass(CommentPass, "(", ')', CommentFont, false);
    painter.DelimitedPass(MarkerPass, "$$", '\r', MarkerFont, true);
    painter.KeywordsPass();
    painter.DelimitedPass(RemarkPass, "//", '\r', RemarkFont, true);
    painter.EncodeRuns();
    if (lastUserFont)
        *lastUserFont = lastFont;
    return runs_;
}

std::vector<TFontRun> ComputeStoryRuns(std::string_view text,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, int* lastUserFont) {
    TStoryRunBuilder builder;
    return builder.Compute(text, keywords, userFontCount, lastUserFont);
}

} // namespace qor
