#include "core/HtmlExport.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/Windows1252Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {
namespace {

// The page read back the way a browser reads it: the style sheet's rules, and each
// character of the <pre> with the font its span (or the <pre> itself) gives it.
struct ParsedPage {
    std::string Title;                        // UTF-8
    std::string Heading;                      // the <h1>, empty for none
    std::map<std::string, std::string> Rules; // selector -> declarations
    std::u32string Text;
    std::vector<TFont> FontOf; // per character of Text
};

char32_t NextUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return s[i++];
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t ch = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        ch = (ch << 6) | (byte(i + k) & 0x3F);
    i += extra + 1;
    return ch;
}

std::string Between(const std::string& page, const std::string& open, const std::string& close) {
    const std::size_t start = page.find(open);
    EXPECT_NE(start, std::string::npos) << open;
    const std::size_t from = start + open.size();
    return page.substr(from, page.find(close, from) - from);
}

// A CSS string: backslash escapes of one character or of hexadecimal digits.
std::string CssStringValue(std::string_view css) {
    EXPECT_TRUE(css.size() >= 2 && css.front() == '"' && css.back() == '"') << css;
    css = css.substr(1, css.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < css.size();) {
        if (css[i] != '\\') {
            out += css[i++];
            continue;
        }
        ++i;
        std::size_t digits = 0;
        while (i + digits < css.size() &&
               std::isxdigit(static_cast<unsigned char>(css[i + digits])))
            ++digits;
        if (digits == 0) {
            out += css[i++];
            continue;
        }
        AppendUtf8(out, static_cast<char32_t>(
                            std::stoul(std::string(css.substr(i, digits)), nullptr, 16)));
        i += digits;
        if (i < css.size() && css[i] == ' ')
            ++i;
    }
    return out;
}

// Declarations back into a font. The face comes back as UTF-8, which equals the
// Windows-1252 name for the ASCII names used here.
TFont FontOfRule(const std::string& declarations) {
    TFont font;
    std::map<std::string, std::string> values;
    static const std::regex declaration(R"(([a-z-]+):((?:"(?:[^"\\]|\\.)*"|[^;])*))");
    for (std::sregex_iterator it(declarations.begin(), declarations.end(), declaration), end;
         it != end; ++it)
        values[(*it)[1]] = (*it)[2];
    // The face, then its generic fallback family.
    const std::string family = values["font-family"];
    const std::size_t comma = family.rfind(',');
    EXPECT_NE(comma, std::string::npos) << family;
    const std::string generic = family.substr(comma + 1);
    EXPECT_TRUE(generic == "serif" || generic == "sans-serif" || generic == "monospace") << family;
    font.Name = CssStringValue(family.substr(0, comma));
    font.Size = std::stoi(values["font-size"]);
    EXPECT_EQ(values["font-size"], std::to_string(font.Size) + "pt");
    font.Set(fsBold, values["font-weight"] == "bold");
    font.Set(fsItalic, values["font-style"] == "italic");
    font.Set(fsUnderline, values["text-decoration"].find("underline") != std::string::npos);
    font.Set(fsStrikeOut, values["text-decoration"].find("line-through") != std::string::npos);
    const std::string color = values["color"];
    EXPECT_EQ(color.size(), 7u) << declarations;
    const unsigned long rgb = std::stoul(color.substr(1), nullptr, 16);
    font.Color = MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return font;
}

ParsedPage ParsePage(const std::string& page) {
    ParsedPage parsed;
    parsed.Title = Between(page, "<title>", "</title>");
    if (page.find("<h1>") != std::string::npos)
        parsed.Heading = Between(page, "<h1>", "</h1>");
    const std::string style = Between(page, "<style>", "</style>");
    static const std::regex rule(R"(([a-z0-9.]+)\{((?:"(?:[^"\\]|\\.)*"|[^}"])*)\})");
    for (std::sregex_iterator it(style.begin(), style.end(), rule), end; it != end; ++it)
        parsed.Rules[(*it)[1]] = (*it)[2];

    std::string body = Between(page, "<pre>", "</pre>");
    EXPECT_EQ(body.substr(0, 1), "\n") << "the line break that HTML drops after <pre>";
    body.erase(0, 1);
    const TFont preFont = FontOfRule(parsed.Rules["pre"]);
    std::vector<TFont> fonts = {preFont};
    static const std::map<std::string, char32_t> entities = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    for (std::size_t i = 0; i < body.size();) {
        if (body.compare(i, 13, "<span class=\"") == 0) {
            const std::size_t end = body.find("\">", i);
            fonts.push_back(FontOfRule(parsed.Rules["." + body.substr(i + 13, end - i - 13)]));
            i = end + 2;
        } else if (body.compare(i, 7, "</span>") == 0) {
            fonts.pop_back();
            i += 7;
        } else if (body[i] == '<') {
            ADD_FAILURE() << "unexpected tag at " << body.substr(i, 20);
            return parsed;
        } else if (body[i] == '&') {
            const std::size_t end = body.find(';', i);
            parsed.Text += entities.at(body.substr(i, end - i + 1));
            parsed.FontOf.push_back(fonts.back());
            i = end + 1;
        } else {
            parsed.Text += NextUtf8(body, i);
            parsed.FontOf.push_back(fonts.back());
        }
    }
    EXPECT_EQ(fonts.size(), 1u) << "spans left open";
    return parsed;
}

bool SameLooks(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Color == b.Color;
}

// Checks the page character by character against the control's text from `first`
// up to `last` (npos: its end): the text, and the font of each character (a line
// break in the font of its CR).
void ExpectPageShowsControl(const std::string& page, const MemoryRichEdit& edit,
                            std::size_t first = 0, std::size_t last = std::string::npos) {
    const ParsedPage parsed = ParsePage(page);
    const std::string& text = edit.Text();
    std::u32string expectedText;
    std::vector<std::size_t> offsetOf;
    for (std::size_t offset = first; offset < std::min(last, text.size()); ++offset) {
        if (text[offset] == '\n')
            continue;
        expectedText +=
            text[offset] == '\r' ? U'\n' : CharOf1252Byte(static_cast<unsigned char>(text[offset]));
        offsetOf.push_back(offset);
    }
    ASSERT_TRUE(parsed.Text == expectedText) << "text differs";
    for (std::size_t i = 0; i < offsetOf.size(); ++i)
        ASSERT_TRUE(SameLooks(parsed.FontOf[i], edit.FontAt(offsetOf[i])))
            << "offset " << offsetOf[i] << ": page shows " << parsed.FontOf[i].Name << " "
            << parsed.FontOf[i].Size << " style " << parsed.FontOf[i].Style << " colour "
            << parsed.FontOf[i].Color << ", the control " << edit.FontAt(offsetOf[i]).Name;
}

std::string PageOf(const MemoryRichEdit& edit, bool withHeader,
                   const std::string& title = "Story") {
    THtmlStory story;
    story.Text = edit.Text();
    CollectFontRuns(edit, story.Fonts, story.Runs);
    story.BaseFont = edit.BaseFont();
    story.Background = edit.BackgroundColor();
    story.Title = title;
    story.WithHeader = withHeader;
    return ExportHtml(story);
}

// The colouring's worked example, with every font the colouring uses told apart.
TEST(HtmlExportTest, PageShowsEveryCharacterInTheColouringsFont) {
    MemoryRichEdit edit(MakeFont("Georgia", 13, 0, MakeColor(0xD0, 0xE0, 0xF0)));
    TQOREditorRTF document(edit);
    document.KeywordFont = MakeFont("Verdana", 11, fsBold | fsUnderline, MakeColor(0, 0x80, 0xFF));
    document.RemarkSpan.Font = MakeFont("Times", 9, fsItalic | fsStrikeOut, clSilver);
    document.MarkerSpan.Font = MakeFont("Impact", 14, fsBold, clRed);
    document.UserFonts.Add(std::make_unique<TFont>(MakeFont("Courier New", 16, fsItalic, clAqua)));
    edit.SetBackgroundColor(MakeColor(0x10, 0x20, 0x40));
    const std::string header = "say \"no\"\r\n<BODY>\r\n";
    const std::string body = "He said \"Hello\" (softly)\r\n$$Intro\r\n"
                             "\xA7$1Big\xA7% text\r\n// note\r\n";
    edit.SetText(header + body + "<END>\r\n");
    document.Highlight();

    const std::string page = PageOf(edit, true);
    ExpectPageShowsControl(page, edit);
    const ParsedPage parsed = ParsePage(page);
    EXPECT_NE(parsed.Rules.at("body").find("background:#102040"), std::string::npos);
    EXPECT_NE(parsed.Rules.at("pre").find("background:#102040"), std::string::npos);

    // Without the header: the body alone, still in its fonts.
    ExpectPageShowsControl(PageOf(edit, false), edit, header.size(), header.size() + body.size());
}

// The body is what follows the first "<BODY>" line, up to the first "<END>" line
// after it; the title shows as the page's title and as its heading.
TEST(HtmlExportTest, PageShowsTheTitleAndTheBody) {
    struct Case {
        std::string text;
        std::u32string body;
    };
    const Case cases[] = {
        {"QOR 4,0\r\n<TITLE>\r\nT\r\n<BODY>\r\nOne\r\nTwo\r\n<END>\r\n", U"One\nTwo\n"},
        {"<END>\r\nh\r\n<BODY>\r\nx <BODY>\r\n<BODY>\r\n<END>\r\nafter\r\n<END>\r\n",
         U"x <BODY>\n<BODY>\n"},
        {"h\r\n<BODY>\r\nno end\r\n", U"no end\n"},
        {"<BODY>\r\n<END>\r\n", U""},
        {"a fragment\r\n<END>\r\n", U"a fragment\n<END>\n"}, // no <BODY>: all of it
    };
    for (const Case& c : cases) {
        MemoryRichEdit edit(MakeFont("Arial", 12, 0, clBlack));
        edit.SetText(c.text);
        const ParsedPage parsed = ParsePage(PageOf(edit, false, "The Lighthouse"));
        EXPECT_TRUE(parsed.Text == c.body) << c.text;
        EXPECT_EQ(parsed.Title, "The Lighthouse");
        EXPECT_EQ(parsed.Heading, "The Lighthouse");
    }

    // An untitled story gets no empty heading; a title is escaped in both places.
    MemoryRichEdit edit(MakeFont("Arial", 12, 0, clBlack));
    edit.SetText("<BODY>\r\nx\r\n");
    EXPECT_EQ(PageOf(edit, false, "").find("<h1>"), std::string::npos);
    EXPECT_EQ(ParsePage(PageOf(edit, false, "A<b>&")).Heading, "A&lt;b&gt;&amp;");
}

// Bytes the page must escape or convert, and fonts the page must not take as markup.
TEST(HtmlExportTest, EscapesMarkupAndConvertsTheCodePage) {
    TFont odd = MakeFont("A\"</style><b>\\", 10, 0, clBlack);
    MemoryRichEdit edit(MakeFont("Arial", 12, 0, clBlack));
    edit.SetText(std::string("<script>&amp;\x80\x81\x9F\xA7\xFF") + '\0' + "\r\nend\r\n");
    THtmlStory story;
    story.Text = edit.Text();
    story.Fonts = {odd};
    story.Runs = {{0, 3, 0}};
    story.BaseFont = edit.BaseFont();
    story.Title = "Tom & <Jerry> \xA7";
    const std::string page = ExportHtml(story);

    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    const std::size_t styleEnd = page.find("</style>");
    EXPECT_EQ(page.find("</style>", styleEnd + 1), std::string::npos);
    const ParsedPage parsed = ParsePage(page);
    EXPECT_EQ(parsed.Title, "Tom &amp; &lt;Jerry&gt; \xC2\xA7");
    EXPECT_EQ(parsed.Heading, parsed.Title);
    EXPECT_TRUE(parsed.Text == U"<script>&amp;\u20AC\u0081\u0178\u00A7\u00FF\uFFFD\nend\n");
    EXPECT_TRUE(SameLooks(parsed.FontOf[0], odd));
    EXPECT_TRUE(SameLooks(parsed.FontOf[3], edit.BaseFont()));
}

// Runs that leave gaps, overlap, reach past the end or name no font: what they
// leave out shows in the base font, and every character shows exactly once.
TEST(HtmlExportTest, UnusualRunsStillShowEveryCharacterOnce) {
    const TFont base = MakeFont("Arial", 12, 0, clBlack);
    const TFont red = MakeFont("Arial", 12, 0, clRed);
    const std::string text = "\r\nabcdef\r\n\r\nxyz\r\n";
    THtmlStory story;
    story.Text = text;
    story.Fonts = {red};
    story.Runs = {{2, 2, 0}, {3, 2, 0}, {6, 1, 7}, {9, 100, 0}};
    story.BaseFont = base;
    const ParsedPage parsed = ParsePage(ExportHtml(story));
    ASSERT_TRUE(parsed.Text == U"\nabcdef\n\nxyz\n");
    const std::string expected = "bRRRbbbbRRRRR"; // per character of parsed.Text
    ASSERT_EQ(parsed.FontOf.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SameLooks(parsed.FontOf[i], expected[i] == 'R' ? red : base)) << i;
}

TEST(HtmlExportTest, FontCssStatesEveryAttribute) {
    struct Case {
        TFont font;
        const char* css;
    };
    const Case cases[] = {
        {MakeFont("Arial", 12, 0, clBlack),
         "font-family:\"Arial\",sans-serif;font-size:12pt;font-weight:normal;font-style:normal;"
         "text-decoration:none;color:#000000"},
        {MakeFont("Times New Roman", 14, fsBold | fsItalic, MakeColor(0x12, 0x34, 0x56)),
         "font-family:\"Times New Roman\",serif;font-size:14pt;font-weight:bold;font-style:italic;"
         "text-decoration:none;color:#123456"},
        {MakeFont("A\\\"b\xE9", 8, fsUnderline | fsStrikeOut, clBlue),
         "font-family:\"A\\\\\\\"b\xC3\xA9\",sans-serif;font-size:8pt;font-weight:normal;font-"
         "style:normal;"
         "text-decoration:underline line-through;color:#0000ff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontCss(c.font), c.css);
}

// The fallback a browser takes where the face is missing, so that speech set in
// Arial does not show in a serif face.
TEST(HtmlExportTest, EveryFaceFallsBackToAFittingGenericFamily) {
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "sans-serif"},
        {"MS Sans Serif", "sans-serif"},
        {"Verdana", "sans-serif"},
        {"DejaVu Sans", "sans-serif"},
        {"", "sans-serif"},
        {"Courier New", "monospace"},
        {"Lucida Console", "monospace"},
        {"DejaVu Sans Mono", "monospace"},
        {"COURIER", "monospace"},
        {"Times New Roman", "serif"},
        {"MS Serif", "serif"},
        {"Georgia", "serif"},
        {"Liberation Serif", "serif"},
    };
    for (const auto& [face, generic] : cases) {
        EXPECT_EQ(GenericFamily(face), generic) << face;
        EXPECT_NE(FontCss(MakeFont(face, 12, 0, clBlack)).find("," + std::string(generic) + ";"),
                  std::string::npos)
            << face;
    }
}

TEST(Windows1252Utf8Test, EveryKindOfByte) {
    EXPECT_EQ(Windows1252ToUtf8(std::string("a\0~", 3)), std::string("a\0~", 3));
    EXPECT_EQ(Windows1252ToUtf8("\xA7\xE4\xFF"), "\xC2\xA7\xC3\xA4\xC3\xBF");
    EXPECT_EQ(Windows1252ToUtf8("\x80\x8A\x9F"), "\xE2\x82\xAC\xC5\xA0\xC5\xB8");
    // Bytes the code page leaves undefined stay the C1 controls of their number.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"),
              "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

} // namespace
} // namespace qor
