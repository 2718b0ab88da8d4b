/*
 * These tests hold the fast story colouring to a slow reference that writes one font number per
 * character. ReferenceHighlight computes that array from the text and line list of a headless
 * control, Expand unrolls the fast code's runs into the same shape, and the two are compared
 * offset by offset. A table of marked texts fixes the expected result by hand and is checked
 * against both the document's Highlight and the reference. Random, long and boundary-aligned texts
 * then run through one builder per scan width, and those builders are reused from text to text.
 * The remaining tests cover what surrounds the colouring: selection, change events, the marker
 * list, the fonts in use and the release of working memory.
 */
#include "AnsiText.h"
#include "MarkedText.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"
#include "core/StorySyntax.h"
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
using test::LettersOf;
using test::Marked;
using test::Unmarked;

// The literal passes, straight from their description: slow, obvious, and the
// yardstick for ComputeStoryRuns. Keywords are searched line by line through the
// control's line list.
struct ReferenceResult {
    // 0 is plain text. A user font is stored as FirstUserCategory plus its zero-based index, so
    // values run past the named categories.
    std::vector<int> fonts; // per offset, a TStoryCategory
    // Zero-based index of the last user font whose tag was accepted, whether or not its span was
    // coloured; -1 when there was none.
    int lastUserFont = -1;
};

// Each pass overwrites what earlier ones wrote, so the order is the precedence: user fonts,
// speech, comments, markers, keywords, remarks. That is why (a "b" c) ends up wholly a comment and
// a remark hides the keywords inside it. Moving a pass changes the expected colours.
ReferenceResult ReferenceHighlight(const TRichEditControl& edit,
                                   const std::vector<std::string>& keywords, int userFontCount) {
    const std::string t = edit.Text();
    const std::size_t n = t.size();
    const std::size_t npos = std::string::npos;
    ReferenceResult result;
    result.fonts.assign(n, 0);
    // Clips at the end of the text, because the user-font arithmetic can ask for more than is
    // left: a span running to the end has length r.size() + 3 but starts only one character before
    // r. A length of zero or less colours nothing.
    const auto colour = [&](std::size_t start, long long length, int font) {
        for (long long k = 0; k < length && start + k < n; ++k)
            result.fonts[start + k] = font;
    };
    const std::size_t body = t.find("<BODY>");
    // Only the first body tag counts, and without one the whole text is open. The gate decides on
    // colouring alone: a span in front of the tag is still consumed and still moves the search
    // position. Keywords do not pass through it.
    const auto gate = [&](std::size_t s) { return body == npos || s > body; };
    // Needs a CR LF directly in front, so offset 0 is not a line start and a marker or remark
    // opening the text stays uncoloured.
    const auto lineStart = [&](std::size_t s) {
        return s >= 2 && t[s - 2] == '\r' && t[s - 1] == '\n';
    };

    // User-font pass.
    for (std::size_t c = 0;;) {
        const std::size_t s = t.find("\xA7$", c);
        if (s == npos)
            break;
        // Counts the digits directly after the tag. Zero digits is valid and selects the first
        // user font.
        long long d = 0;
        while (s + 2 + d < n && IsDigit(t[s + 2 + d]))
            ++d;
        std::string digits = t.substr(s + 2, d);
        // Dropping leading zeros makes the length test below count significant digits only, so
        // 0001 reads as 1 while a run of zeros becomes empty.
        digits.erase(0, digits.find_first_not_of('0') == npos ? digits.size()
                                                              : digits.find_first_not_of('0'));
        long long i = 0;
        // The limit of ten digits keeps std::stoll within range. An empty number or one above
        // 2147483647 leaves i at 0, so 2147483648 selects the first user font instead of being
        // skipped as unknown.
        if (!digits.empty() && digits.size() <= 10 && std::stoll(digits) <= 2147483647LL)
            i = std::stoll(digits) - 1;
        // Resuming right after the two tag characters leaves everything behind an unknown index
        // open to the search. With no user fonts every tag ends here, since i is at least 0.
        if (i >= userFontCount) {
            c = s + 2;
            continue;
        }
        // Recorded before the reach and the gate are looked at, so a span that colours nothing
        // still counts as taken up.
        result.lastUserFont = int(i);
        // a is the last digit, or the $ when there are none. Colouring starts there, so of
        // 2147483648 only the final 8 gets the user font.
        const std::size_t a = s + 1 + d;
        const std::string r = t.substr(a + 1);
        // p and q are one-based positions in r of the next start and end tag, with 0 for none. A
        // start tag wins only when an end tag follows it; with no end tag at all the span runs to
        // the end of the text.
        const long long p = r.find("\xA7$") == npos ? 0 : (long long)r.find("\xA7$") + 1;
        const long long q = r.find("\xA7%") == npos ? 0 : (long long)r.find("\xA7%") + 1;
        // In \xA7$1abc\xA7$2def\xA7%, d is 1, p is 4 and q is 10, so l is 1 and four characters
        // are coloured: 1abc. In \xA7$1Big\xA7% q is 4, so seven are coloured: the digit, the
        // word, the end tag and one character beyond it.
        long long l = (p > 0 && p < q) ? p - 2 - d : q;
        // Zero also comes out when exactly d + 2 characters stand before the next start tag:
        // \xA7$1ab\xA7$ gives 3 - 2 - 1 = 0, and the span then runs to the end of the text.
        if (l == 0)
            l = (long long)r.size();
        // Reached when the next start tag follows too closely on several digits: \xA7$01\xA7$ has
        // p = 1 and d = 2, so l is -3. Going on after the digits moves the search forward and lets
        // that next tag be found.
        if (l + 3 <= 0) { // the case the rules leave open: nothing, go on after the digits
            c = s + 2 + d;
            continue;
        }
        if (gate(s))
            colour(a, l + 3, FirstUserCategory + int(i));
        // The next search begins behind the coloured stretch. Without digits this lands inside the
        // following start tag: in \xA7$ab\xA7$ four characters from the $ take in the second
        // section sign, so that tag is never seen.
        c = a + l + 3;
    }

    // Colours from the opening delimiter through the first character of the closing one. A
    // candidate that fails the gate or the line-start test still uses up its text through the
    // closing delimiter, so rejected openings influence which later ones are found.
    const auto delimited = [&](const std::string& a, const std::string& e, int font,
                               bool atLineStart) {
        for (std::size_t c = 0;;) {
            const std::size_t s = t.find(a, c);
            if (s == npos)
                return;
            const std::size_t end = t.find(e, s + 1);
            const bool ok = gate(s) && (!atLineStart || lineStart(s));
            // An unclosed span takes the rest of the text, and nothing can follow it.
            if (end == npos) {
                if (ok)
                    colour(s, (long long)(n - s), font);
                return;
            }
            if (ok)
                colour(s, (long long)(end - s + 1), font);
            // One character after the closing delimiter is skipped as well, so in "a""b the third
            // quote opens nothing. For the passes ending at CR this steps over the LF and lands on
            // the next line's first character.
            c = end + 2;
        }
    };
    delimited("\"", "\"", SpeechCategory, false);
    delimited("(", ")", CommentCategory, false);
    // The closing CR is coloured with the marker, the LF behind it is not.
    delimited("$$", "\r", MarkerCategory, true);

    for (const std::string& k : keywords) {
        if (k.empty() || t.find(k) == npos)
            continue;
        std::size_t o = 0;
        for (int line = 0; line < edit.LineCount(); ++line) {
            const std::string text = edit.Line(line);
            // The search resumes one character beyond the occurrence, so in ?=?= only the first
            // pair is coloured.
            for (std::size_t x = text.find(k); x != npos; x = text.find(k, x + k.size() + 1))
                colour(o + x, (long long)k.size(), KeywordCategory);
            // The control's text breaks lines with CR LF, hence two characters on top of each
            // line's length. Forgetting them would shift the keywords of every later line.
            o += text.size() + 2;
        }
    }

    delimited("//", "\r", RemarkCategory, true);
    return result;
}

// Expands runs to one font per offset, checking that they tile the text.
std::vector<int> Expand(const std::vector<TFontRun>& runs, std::size_t size) {
    // Since each run must start where the array ends so far, gaps and overlaps both fail.
    // Neighbouring runs must also differ in font, so equal stretches have to arrive merged.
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

// The colour is not set here and stays at TFont's default.
TFont Arial10Black() {
    TFont font;
    font.Name = "Arial";
    font.Size = 10;
    return font;
}

// A document on a headless control, with distinct fonts for every kind.
struct Story {
    // The remark, marker and user fonts get names of their own because ShownLetters identifies a
    // category by its font alone; two equal fonts would both be reported as the earlier one.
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

    // The fonts the control shows, as letters.
    std::string ShownLetters() const {
        // The position of a font in StoryFonts is taken as its category number, so that table has
        // to follow the numbering used by the runs. A font missing from it yields table.size(),
        // one past the last category.
        const std::vector<TFont> table = doc.StoryFonts();
        std::vector<int> shown;
        for (std::size_t o = 0; o < edit.Text().size(); ++o) {
            const TFont font = edit.FontAt(o);
            shown.push_back(int(std::find(table.begin(), table.end(), font) - table.begin()));
        }
        return LettersOf(shown);
    }

    // Must stay declared before doc, which is constructed with a reference to it.
    MemoryRichEdit edit;
    TQOREditorRTF doc;
};

struct HighlightCase {
    const char* name;
    // In {s:"Hello"} the letter before the colon names the font of the enclosed characters; text
    // outside braces is plain. Each text has to end in CR LF, because the test cuts that last
    // break off for the other two kinds.
    const char* marked; // the text as the control holds it (CR LF breaks), marked
    int userFonts;
    // The expected marker list, which is wider than the colouring: $$top on the first line is
    // listed as top though it stays plain, and a $$no in mid-line is listed with its dollar signs.
    std::vector<std::string> markers;
};

// The selection test takes the first entry and selects offsets 20 to 24 in it, so that one must
// stay longer than this.
const std::vector<HighlightCase>& Cases() {
    static const std::vector<HighlightCase> cases = {
        {"worked example",
         "say \"no\"\r\n{k:<BODY>}\r\nHe said {s:\"Hello\"} "
         "{c:(softly)}\r\n{m:$$Intro\r}\n{k:§$}{1:1Big}{k:§%}{1: }text\r\n{r:// "
         "note\r}\n{k:<END>}\r\n",
         1,
         {"Intro"}},
        {"quote after a closing quote is skipped", "{k:<BODY>}\r\n{s:\"a\"}\"b{s:\"\r\n}", 0, {}},
        {"unclosed speech runs to the end", "{k:<BODY>}\r\nsay {s:\"hi\r\nnext\r\n}", 0, {}},
        {"comment overrides speech", "{k:<BODY>}\r\n{c:(a \"b\" c)}\r\n", 0, {}},
        {"remark only at a line start",
         "{k:<BODY>}\r\n{s:\"a // b\"}\r\n{r:// c \"d\"\r}\n",
         0,
         {}},
        {"marker only at a line start, listed anywhere",
         "{k:<BODY>}\r\nx $$no\r\n{m:$$yes\r}\n",
         0,
         {"$$no", "yes"}},
        {"a second span ends the first",
         "{k:<BODY>}\r\n{k:§$}{1:1abc}{k:§$}{2:2def}{k:§%}{2: }x\r\n",
         2,
         {}},
        {"two characters after a one-digit index run to the end",
         "{k:<BODY>}\r\n{k:§$}{1:1ab}{k:§$}{1:2cd}{k:§%}{1:\r\ntail\r\n}",
         2,
         {}},
        {"unknown index is skipped, later spans coloured",
         "{k:<BODY>}\r\n{k:§$}9abc{k:§%} {k:§$}{1:1x}{k:§%}{1:!}\r\n",
         2,
         {}},
        {"no user fonts", "{k:<BODY>}\r\n{k:§$}1ab{k:§%} x\r\n", 0, {}},
        {"index 0 is the first user font", "{k:<BODY>}\r\n{k:§$}{1:0ab}{k:§%}{1:.}\r\n", 1, {}},
        {"no digits is the first user font", "{k:<BODY>}\r\n{k:§$}{1:ab}{k:§%}{1:.}\r\n", 1, {}},
        {"without digits the next start tag is passed over",
         "{k:<BODY>}\r\n{k:§$}{1:ab}{k:§$}c{k:§%}d\r\n",
         1,
         {}},
        {"an index beyond 2147483647 is the first user font",
         "{k:<BODY>}\r\n{k:§$}214748364{1:8x}{k:§%}{1:\r}\n",
         1,
         {}},
        {"a start tag right after several digits colours nothing",
         "{k:<BODY>}\r\n{k:§$}01{k:§$}{1:1ab}{k:§%}{1:\r}\n",
         1,
         {}},
        {"a start tag inside the reach of many digits colours nothing",
         "{k:<BODY>}\r\n{k:§$}0001{k:§$}{1:1a}{k:§%}{1:\r}\n",
         1,
         {}},
        {"keywords at their own line's offsets", "{k:<BODY>}\r\n{k:?=}A\r\n{k:?=}B\r\n", 0, {}},
        {"a keyword right after the same keyword is not coloured",
         "{k:<BODY>}\r\n{k:?=}?={k:?=} {k:?=}\r\n",
         0,
         {}},
        {"spans before the body tag stay plain", "{k:§$}1ab{k:§%}\r\n{k:<BODY>}\r\n", 1, {}},
        {"no body tag: spans everywhere, first line fails the line-start test",
         "$$top\r\n{r:// top\r}\nsay {s:\"no\"} {c:(x)}\r\n",
         0,
         {"top"}},
        {"remark at offset 0 fails the line-start test", "// x\r\n{m:$$y\r}\n", 0, {"y"}},
    };
    return cases;
}

TEST(StoryHighlight, CasesColourAsExpectedWithEveryKindOfLineBreak) {
    for (const HighlightCase& c : Cases()) {
        const std::string expected = Ansi(c.marked);
        const std::string crlfText = Unmarked(expected);
        // Whichever break is loaded, the control must end up with the same CR LF text, so one
        // expectation serves all three.
        for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(std::string(c.name) + ", line break " + testing::PrintToString(lineBreak));
            Story story(c.userFonts);
            std::string text;
            for (std::size_t i = 0; i < crlfText.size(); ++i) {
                // Both characters of a CR LF pair are replaced together; the extra step below
                // skips the LF.
                const bool isBreak = crlfText.compare(i, 2, "\r\n") == 0;
                text += isBreak ? lineBreak : std::string(1, crlfText[i]);
                i += isBreak ? 1 : 0;
            }
            if (lineBreak != "\r\n")
                text.resize(text.size() - lineBreak.size()); // the last break is optional
            story.edit.SetText(text);
            story.doc.Highlight();

            EXPECT_EQ(Marked(story.edit.Text(), story.ShownLetters()), expected);
            EXPECT_EQ(story.doc.Markers, c.markers);

            // The literal passes agree with the table, too.
            const ReferenceResult reference =
                ReferenceHighlight(story.edit, story.doc.Keywords, c.userFonts);
            // Checking the reference against the hand-written table as well keeps the random tests
            // from resting on an unproved yardstick.
            EXPECT_EQ(Marked(story.edit.Text(), LettersOf(reference.fonts)), expected);
        }
    }
}

TEST(StoryHighlight, KeepsTheSelectionAndRaisesNoChange) {
    Story story(1);
    story.edit.SetText(Unmarked(Ansi(Cases()[0].marked)));
    story.edit.SetSelStart(20);
    story.edit.SetSelLength(5);
    int changes = 0;
    // Attached after the text is loaded, so only events raised by Highlight are counted.
    story.edit.OnChange = [&] { ++changes; };
    story.doc.Highlight();
    EXPECT_EQ(story.edit.SelStart(), 20u);
    EXPECT_EQ(story.edit.SelLength(), 5u);
    EXPECT_EQ(changes, 0);
}

TEST(StoryHighlight, EmptyTextColoursNothingAndEmptiesTheMarkers) {
    Story story(1);
    // A stale entry shows that Highlight rebuilds the list even when there is nothing to colour.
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

    // The spans take up fonts 2 and then 1; 7 is beyond the two fonts and is skipped, so the first
    // user font is the last one taken up.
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
    // Offsets 0 to 5 are the body tag, 6 and 7 the line break, 8 and 9 the start tag, so 10 is the
    // digit where the user font begins, 0 shows the keyword font and 6 the base font.
    EXPECT_EQ(story.edit.FontAt(10).Color, clAqua);
    EXPECT_EQ(story.edit.FontAt(0).Color, clLime);
    EXPECT_EQ(story.edit.FontAt(6).Size, 14);
}

// Random stories over an alphabet dense in delimiters, tags, digits and keywords.
std::string RandomStory(std::mt19937& random) {
    // Repeated entries are drawn more often. Single halves of tags are included so that tags also
    // form, or just fail to form, where two pieces meet.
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
    // From 0 to 59 pieces, so empty stories occur too. Plain remainders are used because mt19937's
    // sequence is fixed by the standard, while the library's distributions may differ between
    // implementations.
    const unsigned count = random() % 60;
    for (unsigned i = 0; i < count; ++i)
        text += pieces[random() % pieces.size()];
    return text;
}

// Long stories, mostly plain text, with spans reaching across many bitmap words and
// an unclosed span now and then running on to the end.
std::string LongRandomStory(std::mt19937& random) {
    std::string text;
    // About one step in twelve adds at most 12 bytes of dense story, which may cut a tag short;
    // the others add plain words.
    while (text.size() < 40000)
        text += random() % 12 == 0 ? RandomStory(random).substr(0, 12) : "plain words ";
    return text;
}

// Every scan width the processor offers, each builder kept across stories as the
// document keeps its own.
struct Builders {
    // builders[w] is built from widths[w]; the tests use the shared index to name the width that
    // failed.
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
            // A value the reference never yields, since it starts at -1, so a Compute that leaves
            // the output untouched is noticed.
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
                // Stops at the first differing story, whose full text has just been printed,
                // instead of flooding the log with later ones.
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
            // std::mismatch below reads as many elements from the reference as fast holds, so the
            // sizes have to agree first.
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
                // A cut between CR and LF would leave a lone CR, which the control would turn into
                // a full break, pushing the tag off its intended offset.
                if (text.back() == '\r')
                    text.back() = 'w';
                text += tag + " tail\r\n";
                MemoryRichEdit edit;
                edit.SetText(text);
                // Proves that the control took the text unchanged, so the tag really sits where
                // the shift puts it.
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
    // ab and bc overlap to cover abc. In abab the second ab directly follows the first and is
    // passed over. The last two letters belong to the closing line break that the control adds to
    // the text.
    EXPECT_EQ(LettersOf(fast), "kkkbbbbkkbbbb");
    EXPECT_EQ(fast, reference.fonts);

    // One builder kept across calls follows a changed list.
    TStoryRunBuilder builder;
    const std::vector<std::string> story = Story(0).doc.Keywords;
    // Returning to the first list shows that nothing prepared for the second one lingers in the
    // builder.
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
    // These go straight to ComputeStoryRuns because the control would append a line break, and
    // then the a would no longer be the last character.
    EXPECT_EQ(LettersOf(Expand(ComputeStoryRuns("xa", mixed, 0), 2)), "bk");
    EXPECT_EQ(LettersOf(Expand(ComputeStoryRuns("aa", mixed, 0), 2)), "kb");
}

} // namespace
} // namespace qor

namespace qor {
namespace {

// A long story's working memory is as large as its text several times over: once
// the runs are handed on, Release must give it back rather than only empty it.
TEST(StoryRunBuilder, ReleaseGivesBackItsWorkingMemory) {
    std::string text = "<BODY>\r\n";
    for (int i = 0; i < 2000; ++i)
        text += "He said \"hi\" (softly) \xA7$1big\xA7% end\r\n$$Marker\r\n";
    TStoryRunBuilder builder;
    const std::vector<std::string> keywords(std::begin(HighlightedKeywords),
                                            std::end(HighlightedKeywords));
    // A vector of its own rather than a reference, since its size is still needed after Release.
    const std::vector<TFontRun> runs = builder.Compute(text, keywords, 1);
    ASSERT_GT(runs.size(), 2000u);
    // A lower bound only: the builder still holds at least its runs at this point, which gives the
    // zero after Release its meaning.
    EXPECT_GE(builder.HeldBytes(), runs.size() * sizeof(TFontRun));

    builder.Release();
    EXPECT_EQ(builder.HeldBytes(), 0u);
    // And it still colours alike afterwards.
    EXPECT_EQ(builder.Compute(text, keywords, 1).size(), runs.size());
}

} // namespace
} // namespace qor
