/*
 * Turns a Windows-1252 story and its font runs into one UTF-8 HTML page held in a string.
 * ExportHtml writes a style rule per entry of the font table, then walks the runs in offset order
 * and names those rules by index, so table and runs must belong together; CollectFontRuns produces
 * such a pair from a memory control. Story text and title go through AppendHtmlText and face names
 * through CssString, because HTML and CSS escape differently. No state is kept between calls.
 */
#include "HtmlExport.h"

#include "MemoryRichEdit.h"
#include "StorySyntax.h"
#include "Windows1252Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qor {

namespace {

std::string CssColor(TColor color) {
    // Room for exactly '#', six hex digits and the terminating NUL.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

// A CSS string literal. "<" is escaped so that no face name can end the style sheet.
std::string CssString(std::string_view bytes) {
    std::string out = "\"";
    for (const char byte : bytes) {
        const char32_t ch = CharOf1252Byte(static_cast<unsigned char>(byte));
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20 || ch == 0x7F || ch == '<' || (ch >= 0x80 && ch < 0xA0)) {
            char escape[12];
            // The space ends the hex escape and is swallowed by the CSS parser. Without it a
            // following hex digit would join the number: '<' then 'a' must give "\3c a", as "\3ca"
            // is a different character.
            std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(ch));
            out += escape;
        } else {
            AppendUtf8(out, ch);
        }
    }
    return out + "\"";
}

// Appends text bytes as HTML character data; CR LF, a lone CR and a lone LF each
// give one line break.
void AppendHtmlText(std::string& out, std::string_view text, bool lastWasCR) {
    // A CR writes the break at once and the LF behind it is dropped, so CR LF LF gives two breaks.
    // `lastWasCR` carries this across calls, for a CR LF pair whose halves lie in different runs.
    for (const char byte : text) {
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += '\n';
            break;
        case '\n':
            if (!lastWasCR)
                out += '\n';
            break;
        case '\0':
            AppendUtf8(out, 0xFFFD);
            break;
        default:
            AppendUtf8(out, CharOf1252Byte(static_cast<unsigned char>(byte)));
        }
        lastWasCR = byte == '\r';
    }
}

bool Contains(const std::string& lowerText, const char* word) {
    return lowerText.find(word) != std::string::npos;
}

// The lines of `text` that ExportHtml shows: [first, last).
struct TShownRange {
    std::size_t First = 0;
    std::size_t Last = 0;
};

// Works in whole lines, compared without their line break. Both tag lines stay outside the range:
// "t", "<BODY>", "Hi", "<END>", each with CR LF, give {11, 15}, which is "Hi" and its break. An
// end tag ahead of the body is ignored, and without one the range runs to the end of the text.
TShownRange BodyRange(std::string_view text) {
    TShownRange range{0, text.size()};
    bool inBody = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t next = text.find('\n', start);
        next = next == std::string_view::npos ? text.size() : next + 1;
        std::string_view line = text.substr(start, next - start);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!inBody && line == BodyTag) {
            inBody = true;
            range.First = next;
        } else if (inBody && line == EndTag) {
            range.Last = start;
            break;
        }
        start = next;
    }
    return range;
}

} // namespace

std::string GenericFamily(const std::string& faceName) {
    std::string name;
    // The cast matters: tolower is undefined for the negative values that bytes from 0x80 up have
    // where char is signed.
    for (const char ch : faceName)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* word : {"courier", "mono", "console", "consolas", "fixedsys", "terminal"})
        if (Contains(name, word))
            return "monospace";
    // Must come before the serif words, since "MS Sans Serif" holds "serif" too, and after the
    // monospace ones, so that "DejaVu Sans Mono" stays monospace.
    if (Contains(name, "sans"))
        return "sans-serif";
    for (const char* word : {"times", "serif", "georgia", "roman", "garamond", "palatino",
                             "book antiqua", "cambria", "bookman", "century schoolbook"})
        if (Contains(name, word))
            return "serif";
    return "sans-serif";
}

std::string FontCss(const TFont& font) {
    std::string decoration;
    if (font.Has(fsUnderline))
        decoration = "underline";
    if (font.Has(fsStrikeOut))
        decoration += decoration.empty() ? "line-through" : " line-through";
    if (decoration.empty())
        decoration = "none";
    // The generic family keeps the look where the face is missing: speech in Arial
    // must not fall back to a browser's serif default.
    return "font-family:" + CssString(font.Name) + "," + GenericFamily(font.Name) +
           ";font-size:" + std::to_string(font.Size) +
           "pt;font-weight:" + (font.Has(fsBold) ? "bold" : "normal") +
           ";font-style:" + (font.Has(fsItalic) ? "italic" : "normal") +
           ";text-decoration:" + decoration + ";color:" + CssColor(font.Color);
}

std::string ExportHtml(const THtmlStory& story) {
    const std::string_view text = story.Text;
    const std::string background = CssColor(story.Background);

    std::string page;
    // Only an estimate to save reallocations; the page still grows past it when needed.
    page.reserve(text.size() + text.size() / 4 + story.Runs.size() * 32 + 1024);
    page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendHtmlText(page, story.Title, false);
    page += "</title>\n<style>\nbody{margin:0;background:" + background + "}\n";
    page +=
        "pre{margin:0;padding:8px;background:" + background + ";" + FontCss(story.BaseFont) + "}\n";
    for (std::size_t i = 0; i < story.Fonts.size(); ++i)
        page += ".f" + std::to_string(i) + "{" + FontCss(story.Fonts[i]) + "}\n";
    // The second font-size wins because it comes later in the same rule. Integer division rounds
    // down: 12 gives 18pt, 11 gives 16pt.
    page += "h1{margin:0;padding:8px 8px 0;" + FontCss(story.BaseFont) +
            ";font-size:" + std::to_string(story.BaseFont.Size * 3 / 2) + "pt}\n";
    page += "</style>\n</head>\n<body>\n";
    if (!story.Title.empty()) {
        page += "<h1>";
        AppendHtmlText(page, story.Title, false);
        page += "</h1>\n";
    }
    page += "<pre>\n";

    const TShownRange shown = story.WithHeader ? TShownRange{0, text.size()} : BodyRange(text);
    // Runs are cut to the shown text and to what earlier runs left; gaps stay unspanned.
    std::size_t done = shown.First;
    // Writes [done, end) and moves `done` on, so no byte is written twice. For overlapping runs
    // {0, length 5} and {3, length 4}, the second one writes only 5 to 7.
    auto emit = [&](std::size_t end, const std::string* openTag) {
        if (end <= done)
            return;
        const std::size_t before = page.size();
        if (openTag)
            page += *openTag;
        const std::size_t textStart = page.size();
        AppendHtmlText(page, text.substr(done, end - done), done > 0 && text[done - 1] == '\r');
        if (page.size() == textStart)
            page.resize(before); // only the LF of a line break: no empty span
        else if (openTag)
            page += "</span>";
        done = end;
    };
    std::string openTag;
    for (const TFontRun& run : story.Runs) {
        // Later runs start no earlier, as they come in offset order.
        if (run.Start >= shown.Last)
            break;
        // Text between the previous run and this one, shown in the font of the <pre>.
        emit(run.Start, nullptr);
        const std::size_t end = std::min(shown.Last, run.Start + run.Length);
        // Text in the page's own font needs no span.
        if (run.FontIndex < story.Fonts.size() && story.Fonts[run.FontIndex] != story.BaseFont) {
            openTag = "<span class=\"f" + std::to_string(run.FontIndex) + "\">";
            emit(end, &openTag);
        } else {
            // An index past the end of the table lands here too, so that no span names a class
            // without a rule.
            emit(end, nullptr);
        }
    }
    // The text after the last run, or the whole shown range when there are no runs.
    emit(shown.Last, nullptr);

    page += "</pre>\n</body>\n</html>\n";
    return page;
}

// Asks for the font of each byte and lengthens the last run while it stays equal. Fonts A A B A
// give the table {A, B} and the runs {0,2,0}, {2,1,1}, {3,1,0}: a returning font reuses its entry.
// The runs leave no gaps.
void CollectFontRuns(const MemoryRichEdit& edit, std::vector<TFont>& fonts,
                     std::vector<TFontRun>& runs) {
    fonts.clear();
    runs.clear();
    const std::size_t size = edit.Text().size();
    for (std::size_t offset = 0; offset < size; ++offset) {
        const TFont font = edit.FontAt(offset);
        if (!runs.empty() && fonts[runs.back().FontIndex] == font) {
            ++runs.back().Length;
            continue;
        }
        auto known = std::find(fonts.begin(), fonts.end(), font);
        // Inserting may move the table's storage, so `known` has to take the returned iterator
        // before the index is computed from it.
        if (known == fonts.end())
            known = fonts.insert(fonts.end(), font);
        runs.push_back({offset, 1, static_cast<std::uint16_t>(known - fonts.begin())});
    }
}

} // namespace qor
