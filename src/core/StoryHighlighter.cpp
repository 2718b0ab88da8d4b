#include "StoryHighlighter.h"
#include "StoryCategories.h"

#include "StoryScan.h"
#include "StorySyntax.h"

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

constexpr std::size_t NotFound = std::string_view::npos;
constexpr std::size_t BlockSize = 64;  // text bytes per bitmap word
constexpr std::size_t MaxTargets = 16; // bytes a bitmap builder takes in one read of the text

enum TPass : std::size_t { UserPass, SpeechPass, CommentPass, MarkerPass, KeywordPass, RemarkPass };

// Bitmap builders: for `blocks` whole blocks of 64 bytes starting at `data`, word
// firstWord + b of bitmap k (at bitmaps + k * words) gets bit i set where byte i of
// block b equals bytes[k].
using TBitmapBuilder = void (*)(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                                std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                                std::size_t firstWord);

#if defined(QOR_X86_SIMD)
// Each builder loads a block once and compares it with every target, so the text is
// read once however many bytes are searched.

void BuildBitmapsSse2(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                      std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                      std::size_t firstWord) {
    const auto mask = [](__m128i v, __m128i t) {
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, t))));
    };
    __m128i t[MaxTargets];
    for (std::size_t k = 0; k < byteCount; ++k)
        t[k] = _mm_set1_epi8(static_cast<char>(bytes[k]));
    for (std::size_t b = 0; b < blocks; ++b) {
        const auto* p = reinterpret_cast<const __m128i*>(data + b * BlockSize);
        const __m128i v0 = _mm_loadu_si128(p);
        const __m128i v1 = _mm_loadu_si128(p + 1);
        const __m128i v2 = _mm_loadu_si128(p + 2);
        const __m128i v3 = _mm_loadu_si128(p + 3);
        for (std::size_t k = 0; k < byteCount; ++k)
            bitmaps[k * words + firstWord + b] =
                mask(v0, t[k]) | mask(v1, t[k]) << 16 | mask(v2, t[k]) << 32 | mask(v3, t[k]) << 48;
    }
}

__attribute__((target("avx2"))) void BuildBitmapsAvx2(const char* data, std::size_t blocks,
                                                      const std::uint8_t* bytes,
                                                      std::size_t byteCount, std::uint64_t* bitmaps,
                                                      std::size_t words, std::size_t firstWord) {
    __m256i t[MaxTargets];
    for (std::size_t k = 0; k < byteCount; ++k)
        t[k] = _mm256_set1_epi8(static_cast<char>(bytes[k]));
    for (std::size_t b = 0; b < blocks; ++b) {
        const auto* p = reinterpret_cast<const __m256i*>(data + b * BlockSize);
        const __m256i v0 = _mm256_loadu_si256(p);
        const __m256i v1 = _mm256_loadu_si256(p + 1);
        for (std::size_t k = 0; k < byteCount; ++k) {
            const auto low =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v0, t[k])));
            const auto high =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v1, t[k])));
            bitmaps[k * words + firstWord + b] = low | static_cast<std::uint64_t>(high) << 32;
        }
    }
}

__attribute__((target("avx512bw"))) void
BuildBitmapsAvx512(const char* data, std::size_t blocks, const std::uint8_t* bytes,
                   std::size_t byteCount, std::uint64_t* bitmaps, std::size_t words,
                   std::size_t firstWord) {
    __m512i t[MaxTargets];
    for (std::size_t k = 0; k < byteCount; ++k)
        t[k] = _mm512_set1_epi8(static_cast<char>(bytes[k]));
    for (std::size_t b = 0; b < blocks; ++b) {
        const __m512i v = _mm512_loadu_si512(data + b * BlockSize);
        for (std::size_t k = 0; k < byteCount; ++k)
            bitmaps[k * words + firstWord + b] = _mm512_cmpeq_epi8_mask(v, t[k]);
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

// Text bytes per chunk: the bitmaps of one chunk stay in the processor's nearest
// cache while every pass reads them.
constexpr std::size_t ChunkWords = 128;
constexpr std::size_t ChunkSize = ChunkWords * BlockSize;

} // namespace

// The text goes through in chunks. For each chunk one read of the text builds the
// bitmaps of the searched bytes, and the passes that only look forward (speech,
// comments, markers, remarks, keywords) take their next steps from those bitmaps
// while they are in cache, carrying their state to the next chunk. The user-font
// pass, which looks ahead to the next tags, runs afterwards on the tag offsets the
// chunks collected. What each pass colours is kept as one coverage bit per offset
// and pass; one sweep over the coverage then gives the runs.
class TStoryRunBuilder::TPainter {
public:
    TPainter(TStoryRunBuilder& scratch, std::string_view text,
             const std::vector<std::string>& keywords)
        : s_(scratch), text_(text), size_(text.size()), body_(text.find(BodyTag)),
          words_((size_ + BlockSize - 1) / BlockSize) {
        s_.userSpans_.clear();
        s_.tags_.Starts.clear();
        s_.tags_.Ends.clear();
        s_.coverage_.assign(PassCount * words_, 0);
        coverage_ = s_.coverage_.data();
        s_.keywordTable_.Build(keywords);
        ChooseBytes();
        builder_ = ChooseBitmapBuilder(s_.width_);
    }

    // All passes; returns the user font the user-font pass took up last, or -1.
    // With `scan`, also what the next edit needs to colour from the middle.
    int Paint(std::size_t userFontCount, TStoryScan* scan) {
        TDelimitedScan speech{SpeechPass, '"', 0, '"', false};
        TDelimitedScan comment{CommentPass, '(', 0, ')', false};
        TDelimitedScan marker{MarkerPass, '$', '$', '\r', true};
        TDelimitedScan remark{RemarkPass, '/', '/', '\r', true};
        if (scan) {
            scan->Size = size_;
            scan->Body = body_;
            scan->Checkpoints.clear();
            scan->Checkpoints.push_back({0, {}, {}});
        }
        for (chunkBegin_ = 0; chunkBegin_ < size_; chunkBegin_ += ChunkSize) {
            chunkEnd_ = std::min(size_, chunkBegin_ + ChunkSize);
            chunkWords_ = (chunkEnd_ - chunkBegin_ + BlockSize - 1) / BlockSize;
            BuildChunkBitmaps();
            for (TDelimitedScan* scan : {&speech, &comment, &marker, &remark})
                Scan(*scan);
            KeywordsInChunk();
            CollectUserFontTags();
            if (scan && chunkEnd_ < size_)
                scan->Checkpoints.push_back(
                    {chunkEnd_, StateAt(speech, chunkEnd_), StateAt(comment, chunkEnd_)});
        }
        for (TDelimitedScan* scan : {&speech, &comment, &marker, &remark})
            if (scan->Inside)
                Colour(*scan, size_);
        return UserFontPass(userFontCount, scan);
    }

    // The runs, from the passes' coverage: at every offset the latest pass that
    // covers it wins, the base font where none does. Word by word, the bitmaps give
    // where each pass wins, and a run starts wherever the winner changes.
    void EncodeRuns() {
        std::vector<TFontRun>& runs = s_.runs_;
        runs.clear();
        // Stories change font every few dozen bytes; room for that spares the copies
        // of growing, and the room never written is never paged in.
        runs.reserve(size_ / 16 + 16);
        constexpr std::size_t Base = PassCount; // the winner where no pass covers
        constexpr std::array<std::uint16_t, PassCount + 1> fontOf = {
            FirstUserCategory, SpeechCategory, CommentCategory, MarkerCategory,
            KeywordCategory,   RemarkCategory, BaseCategory};
        const TFontRun* userSpan = s_.userSpans_.data();
        std::array<std::uint64_t, PassCount + 1> lastBit{}; // bit 63 of the word before
        for (std::size_t word = 0; word < words_; ++word) {
            const std::uint64_t* covered = coverage_ + word * PassCount;
            std::array<std::uint64_t, PassCount + 1> wins;
            std::uint64_t uncovered = ~std::uint64_t{0};
            for (std::size_t pass = PassCount; pass-- > 0;) {
                wins[pass] = covered[pass] & uncovered;
                uncovered &= ~covered[pass];
            }
            wins[Base] = uncovered;

            std::uint64_t changes = 0;
            for (std::size_t k = 0; k <= Base; ++k) {
                changes |= wins[k] ^ (wins[k] << 1 | lastBit[k]);
                lastBit[k] = wins[k] >> 63;
            }
            if (word + 1 == words_ && size_ % BlockSize != 0)
                changes &= (std::uint64_t{1} << (size_ % BlockSize)) - 1;
            if (changes == 0)
                continue;

            // The winner's number, bit by bit: plane j holds bit j of it.
            std::array<std::uint64_t, 3> planes{};
            for (std::size_t k = 1; k <= Base; ++k)
                for (std::size_t j = 0; j < planes.size(); ++j)
                    if (k >> j & 1)
                        planes[j] |= wins[k];
            for (; changes != 0; changes &= changes - 1) {
                const unsigned bit = static_cast<unsigned>(__builtin_ctzll(changes));
                const std::size_t winner = (planes[0] >> bit & 1) | (planes[1] >> bit & 1) << 1 |
                                           (planes[2] >> bit & 1) << 2;
                const std::size_t at = word * BlockSize + bit;
                std::uint16_t font = fontOf[winner];
                if (winner == UserPass) {
                    while (userSpan->Start + userSpan->Length <= at)
                        ++userSpan;
                    font = userSpan->FontIndex;
                }
                if (!runs.empty())
                    runs.back().Length = at - runs.back().Start;
                TFontRun& run = runs.emplace_back();
                run.Start = at;
                run.FontIndex = font;
            }
        }
        if (!runs.empty())
            runs.back().Length = size_ - runs.back().Start;
    }

private:
    // A delimited pass as a scan that goes on from chunk to chunk: from a start tag
    // (one or two bytes) through the first end byte after it, or to the end of the
    // text; the search for the next start goes on one character after the end byte.
    struct TDelimitedScan {
        TPass Pass;
        char StartFirst;
        char StartSecond; // 0: a one-byte start tag
        char End;
        bool LineStartOnly;
        bool Inside = false;   // a span has started and its end byte is still ahead
        std::size_t Start = 0; // the start of that span
        std::size_t Next = 0;  // where the search for a start tag goes on
    };

    void Scan(TDelimitedScan& scan) {
        for (;;) {
            if (!scan.Inside) {
                const std::size_t s = scan.StartSecond
                                          ? NextPair(scan.StartFirst, scan.StartSecond, scan.Next)
                                          : Next(scan.StartFirst, scan.Next);
                if (s == NotFound)
                    return;
                scan.Inside = true;
                scan.Start = s;
            }
            const std::size_t e = Next(scan.End, scan.Start + 1);
            if (e == NotFound)
                return;
            Colour(scan, e + 1);
            scan.Inside = false;
            scan.Next = e + 2;
        }
    }

    void Colour(const TDelimitedScan& scan, std::size_t end) {
        const std::size_t s = scan.Start;
        if (BodyGate(s) && (!scan.LineStartOnly || AtLineStart(s)))
            Cover(scan.Pass, s, std::min(end, size_));
    }

    // Every keyword is searched on its own, resuming one character after each
    // occurrence. Since all share one font, only the union of their occurrences
    // matters, so one walk over the first bytes of all keywords serves them all, and
    // the first two bytes of an occurrence pick the few keywords worth comparing.
    // Lines hold no CR or LF, so the per-line search is a search of the whole text
    // in which keywords holding CR or LF never match.
    void KeywordsInChunk() {
        TKeywordTable& table = s_.keywordTable_;
        const auto* text = reinterpret_cast<const unsigned char*>(text_.data());
        for (std::size_t word = 0; word < chunkWords_; ++word) {
            std::uint64_t m = 0;
            for (const unsigned char first : table.FirstBytes())
                m |= BitmapOf(static_cast<char>(first))[word];
            for (; m != 0; m &= m - 1) {
                const std::size_t x =
                    chunkBegin_ + word * BlockSize + static_cast<std::size_t>(__builtin_ctzll(m));
                const int second = x + 1 < size_ ? text[x + 1] : TKeywordTable::NoByte;
                table.ForEachCandidate(text[x], second, [&](TKeywordTable::TEntry& keyword) {
                    // The first two bytes are known to match.
                    const std::size_t length = keyword.Text.size();
                    if (x < keyword.ResumeAt || length > size_ - x)
                        return;
                    for (std::size_t k = 2; k < length; ++k)
                        if (text_[x + k] != keyword.Text[k])
                            return;
                    keyword.ResumeAt = x + length + 1;
                    Cover(KeywordPass, x, x + length);
                });
            }
        }
    }

    void CollectUserFontTags() {
        ForEachPairInChunk(SectionSign, '$',
                           [&](std::size_t at) { s_.tags_.Starts.push_back(at); });
        ForEachPairInChunk(SectionSign, '%', [&](std::size_t at) { s_.tags_.Ends.push_back(at); });
    }

    // The delimited scan's state between chunks, as a later colouring restarts it.
    TDelimitedState StateAt(const TDelimitedScan& scan, std::size_t at) const {
        if (scan.Inside)
            return {true, BodyGate(scan.Start), false};
        return {false, false, scan.Next > at};
    }

    int UserFontPass(std::size_t userFontCount, TStoryScan* scan) {
        int lastFont = -1;
        if (scan)
            scan->Steps.clear();
        for (std::size_t c = 0;;) {
            const TUserFontStep step = UserFontStep(text_, s_.tags_, c, userFontCount, body_);
            if (scan)
                scan->Steps.push_back(step);
            if (step.Last)
                break;
            if (step.Font >= 0)
                lastFont = step.Font;
            if (step.CoverBegin < step.CoverEnd) {
                Cover(UserPass, step.CoverBegin, step.CoverEnd);
                s_.userSpans_.push_back(
                    {step.CoverBegin, step.CoverEnd - step.CoverBegin,
                     static_cast<std::uint16_t>(FirstUserCategory + step.Font)});
            }
            c = step.Next;
        }
        if (scan)
            scan->Tags = s_.tags_;
        return lastFont;
    }

    // The bytes the passes search for, each with its bitmap slot.
    void ChooseBytes() {
        slotOf_.fill(-1);
        count_ = 0;
        const auto want = [&](unsigned char byte) {
            if (slotOf_[byte] < 0) {
                slotOf_[byte] = static_cast<short>(count_);
                bytes_[count_++] = byte;
            }
        };
        for (const char byte : {'"', '(', ')', '$', '/', '%', '\r', SectionSign})
            want(static_cast<unsigned char>(byte));
        for (const unsigned char first : s_.keywordTable_.FirstBytes())
            want(first);
        // A text shorter than a chunk needs bitmaps only as long as itself.
        stride_ = std::max<std::size_t>(1, std::min(ChunkWords, words_));
        s_.bitmaps_.resize(count_ * stride_);
        bitmaps_ = s_.bitmaps_.data();
    }

    void BuildChunkBitmaps() {
        const auto build = [&](const char* data, std::size_t blocks, std::size_t firstWord) {
            for (std::size_t k = 0; k < count_; k += MaxTargets)
                builder_(data, blocks, bytes_.data() + k, std::min(MaxTargets, count_ - k),
                         bitmaps_ + k * stride_, stride_, firstWord);
        };
        const std::size_t wholeBlocks = (chunkEnd_ - chunkBegin_) / BlockSize;
        build(text_.data() + chunkBegin_, wholeBlocks, 0);
        if (wholeBlocks < chunkWords_) {
            // The last, partial block of the text: padding bits are cleared below.
            std::array<char, BlockSize> tail{};
            const std::size_t tailBegin = chunkBegin_ + wholeBlocks * BlockSize;
            std::memcpy(tail.data(), text_.data() + tailBegin, size_ - tailBegin);
            build(tail.data(), 1, wholeBlocks);
            const std::uint64_t valid = (std::uint64_t{1} << (size_ % BlockSize)) - 1;
            for (std::size_t k = 0; k < count_; ++k)
                bitmaps_[k * stride_ + wholeBlocks] &= valid;
        }
    }

    const std::uint64_t* BitmapOf(char byte) const {
        const short slot = slotOf_[static_cast<unsigned char>(byte)];
        return bitmaps_ + static_cast<std::size_t>(slot) * stride_;
    }

    // The words of one byte's bitmap in this chunk.
    auto ByteWords(char byte) const {
        const std::uint64_t* bits = BitmapOf(byte);
        return [bits](std::size_t word) { return bits[word]; };
    }

    // The words of a two-byte bitmap in this chunk: bit i of word w is set where the
    // bytes at the chunk's offsets 64 w + i and 64 w + i + 1 are the first and the
    // second byte. The last word looks at the next chunk's first byte in the text.
    auto PairWords(char first, char second) const {
        const std::uint64_t* firstBits = BitmapOf(first);
        const std::uint64_t* secondBits = BitmapOf(second);
        const std::size_t nextChunk = chunkEnd_;
        const bool carryOut = nextChunk < size_ && text_[nextChunk] == second;
        const std::size_t words = chunkWords_;
        return [=](std::size_t word) {
            const std::uint64_t carry =
                word + 1 < words ? secondBits[word + 1] << 63 : std::uint64_t{carryOut} << 63;
            return firstBits[word] & ((secondBits[word] >> 1) | carry);
        };
    }

    // The first occurrence of `byte` at or after `from` in this chunk.
    std::size_t Next(char byte, std::size_t from) const { return NextBit(ByteWords(byte), from); }

    // The first occurrence of the two bytes `first` `second` at or after `from` that
    // starts in this chunk.
    std::size_t NextPair(char first, char second, std::size_t from) const {
        return NextBit(PairWords(first, second), from);
    }

    template <typename Words> std::size_t NextBit(Words wordAt, std::size_t from) const {
        from = std::max(from, chunkBegin_);
        if (from >= chunkEnd_)
            return NotFound;
        std::size_t word = (from - chunkBegin_) / BlockSize;
        std::uint64_t m = wordAt(word) & (~std::uint64_t{0} << (from % BlockSize));
        while (m == 0) {
            if (++word == chunkWords_)
                return NotFound;
            m = wordAt(word);
        }
        return chunkBegin_ + word * BlockSize + static_cast<std::size_t>(__builtin_ctzll(m));
    }

    // Calls visit(offset) for every occurrence of the two bytes that starts in this
    // chunk, in text order.
    template <typename Visit> void ForEachPairInChunk(char first, char second, Visit visit) const {
        const auto wordAt = PairWords(first, second);
        for (std::size_t word = 0; word < chunkWords_; ++word)
            for (std::uint64_t m = wordAt(word); m != 0; m &= m - 1)
                visit(chunkBegin_ + word * BlockSize +
                      static_cast<std::size_t>(__builtin_ctzll(m)));
    }

    // Spans open only after the first "<BODY>" (everywhere when there is none).
    bool BodyGate(std::size_t s) const { return body_ == NotFound || s > body_; }
    bool AtLineStart(std::size_t s) const {
        return s >= 2 && text_[s - 2] == '\r' && text_[s - 1] == '\n';
    }

    // Sets the coverage bits of offsets begin to end - 1 (begin < end <= size). The
    // passes' words of one block lie side by side, as the merge reads them.
    void Cover(TPass pass, std::size_t begin, std::size_t end) {
        std::uint64_t* bits = coverage_ + pass;
        const std::size_t first = begin / BlockSize;
        const std::size_t last = (end - 1) / BlockSize;
        const std::uint64_t head = ~std::uint64_t{0} << (begin % BlockSize);
        const std::uint64_t tail = ~std::uint64_t{0} >> (BlockSize - 1 - (end - 1) % BlockSize);
        if (first == last) {
            bits[first * PassCount] |= head & tail;
            return;
        }
        bits[first * PassCount] |= head;
        for (std::size_t word = first + 1; word < last; ++word)
            bits[word * PassCount] = ~std::uint64_t{0};
        bits[last * PassCount] |= tail;
    }

    TStoryRunBuilder& s_;
    std::string_view text_;
    std::size_t size_;
    std::size_t body_;
    std::size_t words_; // coverage words: 64 offsets each
    std::uint64_t* coverage_ = nullptr;

    std::array<short, 256> slotOf_{};
    std::array<std::uint8_t, 256> bytes_{};
    std::size_t count_ = 0;
    std::uint64_t* bitmaps_ = nullptr; // the chunk's bitmaps, stride_ words each
    std::size_t stride_ = ChunkWords;  // words per bitmap: a chunk's, or the whole text's
    TBitmapBuilder builder_ = nullptr;

    std::size_t chunkBegin_ = 0;
    std::size_t chunkEnd_ = 0;
    std::size_t chunkWords_ = 0;
};

const std::vector<TFontRun>& TStoryRunBuilder::Compute(std::string_view text,
                                                       const std::vector<std::string>& keywords,
                                                       std::size_t userFontCount, int* lastUserFont,
                                                       TStoryScan* scan) {
    TPainter painter(*this, text, keywords);
    const int lastFont = painter.Paint(userFontCount, scan);
    painter.EncodeRuns();
    if (lastUserFont)
        *lastUserFont = lastFont;
    return runs_;
}

void TStoryRunBuilder::Release() {
    // Swapped with empty vectors: assigning {} would keep their capacity.
    std::vector<std::uint64_t>().swap(bitmaps_);
    std::vector<std::uint64_t>().swap(coverage_);
    tags_ = TUserFontTags();
    std::vector<TFontRun>().swap(userSpans_);
    std::vector<TFontRun>().swap(runs_);
}

std::size_t TStoryRunBuilder::HeldBytes() const {
    return (bitmaps_.capacity() + coverage_.capacity()) * sizeof(std::uint64_t) +
           (tags_.Starts.capacity() + tags_.Ends.capacity()) * sizeof(std::size_t) +
           (userSpans_.capacity() + runs_.capacity()) * sizeof(TFontRun);
}

std::vector<TFontRun> ComputeStoryRuns(std::string_view text,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, int* lastUserFont) {
    TStoryRunBuilder builder;
    builder.Compute(text, keywords, userFontCount, lastUserFont);
    return builder.TakeRuns();
}

} // namespace qor
