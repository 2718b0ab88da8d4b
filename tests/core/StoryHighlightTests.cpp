#include "AnsiText.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"
#include "core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qor {
namespace {

using test::Ansi;

std::string Join(const std::vector<std::string>& lines, const std::string& lineBreak) {
    std::string text;
    for (const std::string& line : lines)
        text += Ansi(line) + lineBreak;
    return text;
}

// Fonts as one letter per offset: b base, s speech, c comment, m marker, k keyword,
// r remark, 1 to 3 the user fonts.
constexpr std::string_view FontLetters = "bscmkr123";

std::string LettersOf(const std::vector<int>& fontIndexes) {
    std::string letters;
    for (const int index : fontIndexes)
        letters += index >= 0 && index < int(FontLetters.size()) ? FontLetters[index] : '?';
    return letters;
}

// The literal passes, straight from their description: slow, obvious, and the
// yardstick for ComputeStoryRuns. Keywords are searched line by line through the
// control's line list.
struct ReferenceResult {
    std::vector<int> fonts; // per offset, TStoryFontIndex numbering
    int lastUserFont = -1;
};

ReferenceResult ReferenceHighlight(const TRichEditControl& edit,
                                   const std::vector<std::string>& keywords, int userFontCount) {
    const std::string t = edit.Text();
    const std::size_t n = t.size();
    const std::size_t npos = std::string::npos;
    ReferenceResult result;
    result.fonts.assign(n, 0);
    const auto colour = [&](std::size_t start, long long length, int font) {
        for (long long k = 0; k < length && start + k < n; ++k)
            result.fonts[start + k] = font;
    };
    const std::size_t body = t.find("<BODY>");
    const auto gate = [&](std::size_t s) { return body == npos || s > body; };
    const auto lineStart = [&](std::size_t s) {
        return s >= 2 && t[s - 2] == '\r' && t[s - 1] == '\n';
    };

    // User-font pass.
    for (std::size_t c = 0;;) {
        const std::size_t s = t.find("\xA7$", c);
        if (s == npos)
            break;
        long long d = 0;
        while (s + 2 + d < n && IsDigit(t[s + 2 + d]))
            ++d;
        std::string digits = t.substr(s + 2, d);
        digits.erase(0, digits.find_first_not_of('0') == npos ? digits.size()
                                                              : digits.find_first_not_of('0'));
        long long i = 0;
        if (!digits.empty() && digits.size() <= 10 && std::stoll(digits) <= 2147483647LL)
            i = std::stoll(digits) - 1;
        if (i >= userFontCount) {
            c = s + 2;
            continue;
        }
        result.lastUserFont = int(i);
        const std::size_t a = s + 1 + d;
        const std::string r = t.substr(a + 1);
        const long long p = r.find("\xA7$") == npos ? 0 : (long long)r.find("\xA7$") + 1;
        const long long q = r.find("\xA7%") == npos ? 0 : (long long)r.find("\xA7%") + 1;
        long long l = (p > 0 && p < q) ? p - 2 - d : q;
        if (l == 0)
            l = (long long)r.size();
        if (l + 3 <= 0) { // the case the rules leave open: nothing, go on after the digits
            c = s + 2 + d;
            continue;
        }
        if (gate(s))
            colour(a, l + 3, TQOREditorRTF::FirstUserFontIndex + int(i));
        c = a + l + 3;
    }

    const auto delimited = [&](const std::string& a, const std::string& e, int font,
                               bool atLineStart) {
        for (std::size_t c = 0;;) {
            const std::size_t s = t.find(a, c);
            if (s == npos)
                return;
            const std::size_t end = t.find(e, s + 1);
            const bool ok = gate(s) && (!atLineStart || lineStart(s));
            if (end == npos) {
                if (ok)
                    colour(s, (long long)(n - s), font);
                return;
            }
            if (ok)
                colour(s, (long long)(end - s + 1), font);
            c = end + 2;
        }
    };
    delimited("\"", "\"", TQOREditorRTF::SpeechFontIndex, false);
    delimited("(", ")", TQOREditorRTF::CommentFontIndex, false);
    delimited("$$", "\r", TQOREditorRTF::MarkerFontIndex, true);

    for (const std::string& k : keywords) {
        if (k.empty() || t.find(k) == npos)
            continue;
        std::size_t o = 0;
        for (int line = 0; line < edit.LineCount(); ++line) {
            const std::string text = edit.Line(line);
            for (std::size_t x = text.find(k); x != npos; x = text.find(k, x + k.size() + 1))
                colour(o + x, (long long)k.size(), TQOREditorRTF::KeywordFontIndex);
            o += text.size() + 2;
        }
    }

    delimited("//", "\r", TQOREditorRTF::RemarkFontIndex, true);
    return result;
}

// Expands runs to one font per offset, checking that they tile the text.
std::vector<int> Expand(const std::vector<TFontRun>& runs, std::size_t size) {
    std::vector<int> fonts;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        EXPECT_EQ(runs[r].Start, fonts.size()) << "run " << r << " leaves a gap";
        EXPECT_GT(runs[r].Length, 0u);
        if (r > 0) {
            EXPECT_NE(runs[r].FontIndex, runs[r - 1].FontIndex) << "run " << r;
        }
        fonts.insert(fonts.end(), runs[r].Length, runs[r].FontIndex);
    }
    EXPECT_EQ(fonts.size(), size);
    return fonts;
}

TFont Arial10Black() {
    TFont font;
    font.Name = "Arial";
    font.Size = 10;
    return font;
}

// A document on a headless control, with distinct fonts for every kind.
struct Story {
    explicit Story(int userFonts) : edit(Arial10Black()), doc(edit) {
        doc.RemarkSpan.Font.Name = "Remark setting";
        doc.MarkerSpan.Font.Name = "Marker setting";
        for (int i = 1; i <= userFonts; ++i) {
            auto font = std::make_unique<TFont>(Arial10Black());
            font->Name = "User " + std::to_string(i);
            font->Color = MakeColor(10 * i, 20, 30);
            doc.UserFonts.Add(std::move(font));
        }
    }

    std::vector<TFont> FontTable() const {
        std::vector<TFont> fonts = {edit.BaseFont(),     doc.SpeechSpan.Font, doc.CommentSpan.Font,
                                    doc.MarkerSpan.Font, doc.KeywordFont,     doc.RemarkSpan.Font};
        for (int i = 0; i < doc.UserFonts.Count(); ++i)
            fonts.push_back(*doc.UserFonts.Get(i));
        return fonts;
    }

    // The fonts the control shows, as letters.
    std::string ShownLetters() const {
        const std::vector<TFont> table = FontTable();
        std::vector<int> shown;
        for (std::size_t o = 0; o < edit.Text().size(); ++o) {
            const TFont font = edit.FontAt(o);
            shown.push_back(int(std::find(table.begin(), table.end(), font) - table.begin()));
        }
        return LettersOf(shown);
    }

    MemoryRichEdit edit;
    TQOREditorRTF doc;
};

struct FontRange {
    std::size_t first, last; // inclusive, as in the worked examples
    char font;
};

std::string LettersOf(const std::vector<FontRange>& ranges) {
    std::string letters;
    for (const FontRange& r : ranges) {
        EXPECT_EQ(r.first, letters.size()) << "expected ranges must tile the text";
        letters.append(r.last - r.first + 1, r.font);
    }
    return letters;
}

struct HighlightCase {
    const char* name;
    std::vector<std::string> lines;
    int userFonts;
    std::vector<FontRange> expected;
    std::vector<std::string> markers;
};

const std::vector<HighlightCase>& Cases() {
    static const std::vector<HighlightCase> cases = {
        {"worked example",
         {"say \"no\"", "<BODY>", "He said \"Hello\" (softly)", "$$Intro", "§$1Big§% text",
          "// note", "<END>"},
         1,
         {{0, 9, 'b'},
          {10, 15, 'k'},
          {16, 25, 'b'},
          {26, 32, 's'},
          {33, 33, 'b'},
          {34, 41, 'c'},
          {42, 43, 'b'},
          {44, 51, 'm'},
          {52, 52, 'b'},
          {53, 54, 'k'},
          {55, 58, '1'},
          {59, 60, 'k'},
          {61, 61, '1'},
          {62, 67, 'b'},
          {68, 75, 'r'},
          {76, 76, 'b'},
          {77, 81, 'k'},
          {82, 83, 'b'}},
         {"Intro"}},
        {"quote after a closing quote is skipped",
         {"<BODY>", "\"a\"\"b\""},
         0,
         {{0, 5, 'k'}, {6, 7, 'b'}, {8, 10, 's'}, {11, 12, 'b'}, {13, 15, 's'}},
         {}},
        {"unclosed speech runs to the end",
         {"<BODY>", "say \"hi", "next"},
         0,
         {{0, 5, 'k'}, {6, 11, 'b'}, {12, 22, 's'}},
         {}},
        {"comment overrides speech",
         {"<BODY>", "(a \"b\" c)"},
         0,
         {{0, 5, 'k'}, {6, 7, 'b'}, {8, 16, 'c'}, {17, 18, 'b'}},
         {}},
        {"remark only at a line start",
         {"<BODY>", "\"a // b\"", "// c \"d\""},
         0,
         {{0, 5, 'k'}, {6, 7, 'b'}, {8, 15, 's'}, {16, 17, 'b'}, {18, 26, 'r'}, {27, 27, 'b'}},
         {}},
        {"marker only at a line start, listed anywhere",
         {"<BODY>", "x $$no", "$$yes"},
         0,
         {{0, 5, 'k'}, {6, 15, 'b'}, {16, 21, 'm'}, {22, 22, 'b'}},
         {"$$no", "yes"}},
        {"a second span ends the first",
         {"<BODY>", "§$1abc§$2def§% x"},
         2,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 13, '1'},
          {14, 15, 'k'},
          {16, 19, '2'},
          {20, 21, 'k'},
          {22, 22, '2'},
          {23, 25, 'b'}},
         {}},
        {"two characters after a one-digit index run to the end",
         {"<BODY>", "§$1ab§$2cd§%", "tail"},
         2,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 12, '1'},
          {13, 14, 'k'},
          {15, 17, '1'},
          {18, 19, 'k'},
          {20, 27, '1'}},
         {}},
        {"unknown index is skipped, later spans coloured",
         {"<BODY>", "§$9abc§% §$1x§%!"},
         2,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 13, 'b'},
          {14, 15, 'k'},
          {16, 16, 'b'},
          {17, 18, 'k'},
          {19, 20, '1'},
          {21, 22, 'k'},
          {23, 23, '1'},
          {24, 25, 'b'}},
         {}},
        {"no user fonts",
         {"<BODY>", "§$1ab§% x"},
         0,
         {{0, 5, 'k'}, {6, 7, 'b'}, {8, 9, 'k'}, {10, 12, 'b'}, {13, 14, 'k'}, {15, 18, 'b'}},
         {}},
        {"index 0 is the first user font",
         {"<BODY>", "§$0ab§%."},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 12, '1'},
          {13, 14, 'k'},
          {15, 15, '1'},
          {16, 17, 'b'}},
         {}},
        {"no digits is the first user font",
         {"<BODY>", "§$ab§%."},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 11, '1'},
          {12, 13, 'k'},
          {14, 14, '1'},
          {15, 16, 'b'}},
         {}},
        {"without digits the next start tag is passed over",
         {"<BODY>", "§$ab§$c§%d"},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 11, '1'},
          {12, 13, 'k'},
          {14, 14, 'b'},
          {15, 16, 'k'},
          {17, 19, 'b'}},
         {}},
        {"an index beyond 2147483647 is the first user font",
         {"<BODY>", "§$2147483648x§%"},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 18, 'b'},
          {19, 20, '1'},
          {21, 22, 'k'},
          {23, 23, '1'},
          {24, 24, 'b'}},
         {}},
        {"a start tag right after several digits colours nothing",
         {"<BODY>", "§$01§$1ab§%"},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 11, 'b'},
          {12, 13, 'k'},
          {14, 16, '1'},
          {17, 18, 'k'},
          {19, 19, '1'},
          {20, 20, 'b'}},
         {}},
        {"a start tag inside the reach of many digits colours nothing",
         {"<BODY>", "§$0001§$1a§%"},
         1,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 13, 'b'},
          {14, 15, 'k'},
          {16, 17, '1'},
          {18, 19, 'k'},
          {20, 20, '1'},
          {21, 21, 'b'}},
         {}},
        {"keywords at their own line's offsets",
         {"<BODY>", "?=A", "?=B"},
         0,
         {{0, 5, 'k'}, {6, 7, 'b'}, {8, 9, 'k'}, {10, 12, 'b'}, {13, 14, 'k'}, {15, 17, 'b'}},
         {}},
        {"a keyword right after the same keyword is not coloured",
         {"<BODY>", "?=?=?= ?="},
         0,
         {{0, 5, 'k'},
          {6, 7, 'b'},
          {8, 9, 'k'},
          {10, 11, 'b'},
          {12, 13, 'k'},
          {14, 14, 'b'},
          {15, 16, 'k'},
          {17, 18, 'b'}},
         {}},
        {"spans before the body tag stay plain",
         {"§$1ab§%", "<BODY>"},
         1,
         {{0, 1, 'k'}, {2, 4, 'b'}, {5, 6, 'k'}, {7, 8, 'b'}, {9, 14, 'k'}, {15, 16, 'b'}},
         {}},
        {"no body tag: spans everywhere, first line fails the line-start test",
         {"$$top", "// top", "say \"no\" (x)"},
         0,
         {{0, 6, 'b'},
          {7, 13, 'r'},
          {14, 18, 'b'},
          {19, 22, 's'},
          {23, 23, 'b'},
          {24, 26, 'c'},
          {27, 28, 'b'}},
         {"top"}},
        {"remark at offset 0 fails the line-start test",
         {"// x", "$$y"},
         0,
         {{0, 5, 'b'}, {6, 9, 'm'}, {10, 10, 'b'}},
         {"y"}},
    };
    return cases;
}

TEST(StoryHighlight, CasesColourAsExpectedWithEveryKindOfLineBreak) {
    for (const HighlightCase& c : Cases()) {
        for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(std::string(c.name) + ", line break " + testing::PrintToString(lineBreak));
            Story story(c.userFonts);
            std::string text = Join(c.lines, lineBreak);
            if (lineBreak != "\r\n")
                text.pop_back(); // the last break is optional
            story.edit.SetText(text);
            story.doc.Highlight();

            const std::string expected = LettersOf(c.expected);
            EXPECT_EQ(story.ShownLetters(), expected) << testing::PrintToString(story.edit.Text());
            EXPECT_EQ(story.doc.Markers, c.markers);

            // The literal passes agree with the table, too.
            const ReferenceResult reference =
                ReferenceHighlight(story.edit, story.doc.Keywords, c.userFonts);
            EXPECT_EQ(LettersOf(reference.fonts), expected);
        }
    }
}

TEST(StoryHighlight, KeepsTheSelectionAndRaisesNoChange) {
    Story story(1);
    story.edit.SetText(Join(Cases()[0].lines, "\r\n"));
    story.edit.SetSelStart(20);
    story.edit.SetSelLength(5);
    int changes = 0;
    story.edit.OnChange = [&] { ++changes; };
    story.doc.Highlight();
    EXPECT_EQ(story.edit.SelStart(), 20u);
    EXPECT_EQ(story.edit.SelLength(), 5u);
    EXPECT_EQ(changes, 0);
}

TEST(StoryHighlight, EmptyTextColoursNothingAndEmptiesTheMarkers) {
    Story story(1);
    story.doc.Markers = {"old"};
    story.doc.Highlight();
    EXPECT_TRUE(story.doc.Markers.empty());
    EXPECT_TRUE(ComputeStoryRuns("", story.doc.Keywords, 1).empty());
}

TEST(StoryHighlight, UserFontSpanHoldsTheLastUserFontTakenUp) {
    Story story(2);
    const TFont before = story.doc.UserFontSpan.Font;
    story.edit.SetText(Ansi("no spans here\r\n<BODY>"));
    story.doc.Highlight();
    EXPECT_EQ(story.doc.UserFontSpan.Font, before);

    story.edit.SetText(Ansi("<BODY>\r\n§$2a§% §$1b§% §$7c§%"));
    story.doc.Highlight();
    EXPECT_EQ(story.doc.UserFontSpan.Font, *story.doc.UserFonts.Get(0));

    // Taken up before the body tag, so left uncoloured, but still taken up.
    story.edit.SetText(Ansi("§$2a§%\r\n<BODY>"));
    story.doc.Highlight();
    EXPECT_EQ(story.doc.UserFontSpan.Font, *story.doc.UserFonts.Get(1));
}

TEST(StoryHighlight, UsesTheFontsOfTheMomentOfTheCall) {
    Story story(1);
    story.edit.SetText(Ansi("<BODY>\r\n§$1x§%"));
    story.doc.Highlight();
    story.doc.UserFonts.Get(0)->Color = clAqua;
    story.doc.KeywordFont.Color = clLime;
    TFont base = story.edit.BaseFont();
    base.Size = 14;
    story.edit.SetBaseFont(base);
    story.doc.Highlight();
    EXPECT_EQ(story.edit.FontAt(10).Color, clAqua);
    EXPECT_EQ(story.edit.FontAt(0).Color, clLime);
    EXPECT_EQ(story.edit.FontAt(6).Size, 14);
}

// Random stories over an alphabet dense in delimiters, tags, digits and keywords.
std::string RandomStory(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"\"",
                                                    "\"",
                                                    "(",
                                                    ")",
                                                    "$",
                                                    "$$",
                                                    "\xA7",
                                                    "\xA7$",
                                                    "\xA7$",
                                                    "\xA7%",
                                                    "\xA7%",
                                                    "%",
                                                    "/",
                                                    "//",
                                                    "0",
                                                    "1",
                                                    "2",
                                                    "3",
                                                    "9",
                                                    "01",
                                                    "12",
                                                    "007",
                                                    "\xA7$1",
                                                    "\xA7$2",
                                                    "\xA7$3",
                                                    "\xA7$0",
                                                    "\xA7$00",
                                                    "\xA7$012",
                                                    "\xA7$99999999999",
                                                    "<BODY>",
                                                    "<BODY>",
                                                    "\r\n",
                                                    "\r\n",
                                                    "\r\n",
                                                    "\n",
                                                    "\r",
                                                    " ",
                                                    "a",
                                                    "text ",
                                                    "?=",
                                                    "?=?=",
                                                    "\xA7SELECT ",
                                                    "\xA7POS ",
                                                    "\xA7&",
                                                    "\xA7IMAGE <x> [1/2]",
                                                    "\xA7TITLE",
                                                    "<DATA>",
                                                    "<END>",
                                                    "<FONT>",
                                                    "<UFONT>",
                                                    "<CONTROLS>",
                                                    "<TITLE>",
                                                    "<",
                                                    ">",
                                                    "$$Mark",
                                                    "// note"};
    std::string text;
    const unsigned count = random() % 60;
    for (unsigned i = 0; i < count; ++i)
        text += pieces[random() % pieces.size()];
    return text;
}

// Long stories, mostly plain text, with spans reaching across many bitmap words and
// an unclosed span now and then running on to the end.
std::string LongRandomStory(std::mt19937& random) {
    std::string text;
    while (text.size() < 40000)
        text += random() % 12 == 0 ? RandomStory(random).substr(0, 12) : "plain words ";
    return text;
}

// Every scan width the processor offers, each builder kept across stories as the
// document keeps its own.
struct Builders {
    const std::vector<TScanWidth> widths = {TScanWidth::Avx512, TScanWidth::Avx2, TScanWidth::Sse2,
                                            TScanWidth::Portable};
    std::vector<TStoryRunBuilder> builders;
    Builders() {
        for (const TScanWidth width : widths)
            builders.emplace_back(width);
    }
};

const char* NameOf(TScanWidth width) {
    switch (width) {
    case TScanWidth::Avx512:
        return "AVX-512";
    case TScanWidth::Avx2:
        return "AVX2";
    case TScanWidth::Sse2:
        return "SSE2";
    default:
        return "portable";
    }
}

TEST(StoryHighlight, FastRunsEqualTheLiteralPassesOnRandomStories) {
    std::mt19937 random(20240611);
    const std::vector<std::string> keywords = Story(0).doc.Keywords;
    Builders scans;
    for (int round = 0; round < 4000; ++round) {
        MemoryRichEdit edit;
        edit.SetText(RandomStory(random));
        const int userFonts = int(random() % 4);
        const ReferenceResult reference = ReferenceHighlight(edit, keywords, userFonts);
        for (std::size_t w = 0; w < scans.widths.size(); ++w) {
            int lastUserFont = -2;
            const std::vector<TFontRun>& runs = scans.builders[w].Compute(
                edit.Text(), keywords, std::size_t(userFonts), &lastUserFont);
            const std::vector<int> fast = Expand(runs, edit.Text().size());
            if (fast != reference.fonts || lastUserFont != reference.lastUserFont) {
                ADD_FAILURE() << NameOf(scans.widths[w]) << ", round " << round << ", " << userFonts
                              << " user fonts, text " << testing::PrintToString(edit.Text())
                              << "\n literal " << LettersOf(reference.fonts) << "\n fast    "
                              << LettersOf(fast) << "\n last user font " << reference.lastUserFont
                              << " vs " << lastUserFont;
                return;
            }
        }
    }
}

TEST(StoryHighlight, FastRunsEqualTheLiteralPassesOnLongStories) {
    std::mt19937 random(7);
    const std::vector<std::string> keywords = Story(0).doc.Keywords;
    Builders scans;
    for (int round = 0; round < 12; ++round) {
        MemoryRichEdit edit;
        edit.SetText(LongRandomStory(random));
        const int userFonts = 1 + round % 3;
        const ReferenceResult reference = ReferenceHighlight(edit, keywords, userFonts);
        for (std::size_t w = 0; w < scans.widths.size(); ++w) {
            const std::vector<int> fast =
                Expand(scans.builders[w].Compute(edit.Text(), keywords, std::size_t(userFonts)),
                       edit.Text().size());
            ASSERT_EQ(fast.size(), reference.fonts.size());
            const auto mismatch = std::mismatch(fast.begin(), fast.end(), reference.fonts.begin());
            EXPECT_TRUE(mismatch.first == fast.end())
                << NameOf(scans.widths[w]) << ", round " << round << ": first difference at offset "
                << (mismatch.first - fast.begin());
        }
    }
}

// The scan reads the text in blocks and chunks whose sizes are powers of two; a tag
// split by such a boundary must count like any other.
TEST(StoryHighlight, TagsAcrossPowerOfTwoBoundariesCountLikeAnyOther) {
    const std::vector<std::string> keywords = Story(0).doc.Keywords;
    const std::vector<std::string> tags = {"\r\n$$m\r\n", "\r\n// r\r\n", "\xA7$2u\xA7% ",
                                           "\xA7POS",     "\"s\"",        "(c)"};
    Builders scans;
    for (const std::size_t boundary :
         {std::size_t{4096}, std::size_t{8192}, std::size_t{16384}, std::size_t{32768}})
        for (const std::string& tag : tags)
            for (std::size_t shift = 0; shift < tag.size() + 2; ++shift) {
                std::string text = "<BODY>\r\n";
                while (text.size() < boundary - shift)
                    text += std::string(48, 'w') + "\r\n";
                text.resize(boundary - shift);
                if (text.back() == '\r')
                    text.back() = 'w';
                text += tag + " tail\r\n";
                MemoryRichEdit edit;
                edit.SetText(text);
                ASSERT_EQ(edit.Text(), text);
                const ReferenceResult reference = ReferenceHighlight(edit, keywords, 2);
                for (std::size_t w = 0; w < scans.widths.size(); ++w) {
                    const std::vector<int> fast = Expand(
                        scans.builders[w].Compute(edit.Text(), keywords, 2), edit.Text().size());
                    ASSERT_EQ(fast, reference.fonts)
                        << NameOf(scans.widths[w]) << ", tag " << testing::PrintToString(tag)
                        << " at " << boundary << " - " << shift;
                }
            }
}

TEST(StoryHighlight, KeywordListIsTheCallersOwn) {
    // Any list works: a keyword holding a line break never matches within a line,
    // an empty one matches nothing, and overlapping keywords both count.
    const std::vector<std::string> keywords = {"", "b\r\nc", "ab", "bc"};
    MemoryRichEdit edit;
    edit.SetText("abc\r\nc abab");
    const ReferenceResult reference = ReferenceHighlight(edit, keywords, 0);
    const std::vector<int> fast =
        Expand(ComputeStoryRuns(edit.Text(), keywords, 0), edit.Text().size());
    EXPECT_EQ(LettersOf(fast), "kkkbbbbkkbbbb");
    EXPECT_EQ(fast, reference.fonts);

    // One builder kept across calls follows a changed list.
    TStoryRunBuilder builder;
    const std::vector<std::string> story = Story(0).doc.Keywords;
    for (const auto* list : {&story, &keywords, &story}) {
        const std::vector<int> runs =
            Expand(builder.Compute(edit.Text(), *list, 0), edit.Text().size());
        EXPECT_EQ(runs, ReferenceHighlight(edit, *list, 0).fonts);
    }

    // One-byte keywords beside longer ones of the same first byte, each resuming
    // after its own occurrences, also as the very last character of a text.
    const std::vector<std::string> mixed = {"a", "ab", "a"};
    edit.SetText("aab aa ab\r\nba");
    EXPECT_EQ(Expand(builder.Compute(edit.Text(), mixed, 0), edit.Text().size()),
              ReferenceHighlight(edit, mixed, 0).fonts);
    EXPECT_EQ(LettersOf(Expand(ComputeStoryRuns("xa", mixed, 0), 2)), "bk");
    EXPECT_EQ(LettersOf(Expand(ComputeStoryRuns("aa", mixed, 0), 2)), "kb");
}

} // namespace
} // namespace qor
