#include "HtmlExport.h"

#include "MemoryRichEdit.h"
#include "Windows1252Utf8.h"

#include <algorithm>
#include <cstdio>

namespace qor {

namespace {

std::string CssColor(TColor color) {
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

} // namespace

std::string FontCss(const TFont& font) {
    std::string decoration;
    if (font.Has(fsUnderline))
        decoration = "underline";
    if (font.Has(fsStrikeOut))
        decoration += decoration.empty() ? "line-through" : " line-through";
    if (decoration.empty())
        decoration = "none";
    return "font-family:" + CssString(font.Name) + ";font-size:" + std::to_string(font.Size) +
           "pt;font-weight:" + (font.Has(fsBold) ? "bold" : "normal") +
           ";font-style:" + (font.Has(fsItalic) ? "italic" : "normal") +
           ";text-decoration:" + decoration + ";color:" + CssColor(font.Color);
}

std::string ExportHtml(const THtmlStory& story) {
    const std::string_view text = story.Text;
    const std::string background = CssColor(story.Background);

    std::string page;
    page.reserve(text.size() + text.size() / 4 + story.Runs.size() * 32 + 1024);
    page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendHtmlText(page, story.Title, false);
    page += "</title>\n<style>\nbody{margin:0;background:" + background + "}\n";
    page +=
        "pre{margin:0;padding:8px;background:" + background + ";" + FontCss(story.BaseFont) + "}\n";
    for (std::size_t i = 0; i < story.Fonts.size(); ++i)
        page += ".f" + std::to_string(i) + "{" + FontCss(story.Fonts[i]) + "}\n";
    page += "</style>\n</head>\n<body>\n<pre>\n";

    // Runs are cut to the text and to what earlier runs left; gaps stay unspanned.
    std::size_t done = 0;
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
        if (run.Start >= text.size())
            break;
        emit(run.Start, nullptr);
        const std::size_t end = std::min(text.size(), run.Start + run.Length);
        // Text in the page's own font needs no span.
        if (run.FontIndex < story.Fonts.size() && story.Fonts[run.FontIndex] != story.BaseFont) {
            openTag = "<span class=\"f" + std::to_string(run.FontIndex) + "\">";
            emit(end, &openTag);
        } else {
            emit(end, nullptr);
        }
    }
    emit(text.size(), nullptr);

    page += "</pre>\n</body>\n</html>\n";
    return page;
}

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
        if (known == fonts.end())
            known = fonts.insert(fonts.end(), font);
        runs.push_back({offset, 1, static_cast<std::uint16_t>(known - fonts.begin())});
    }
}

} // namespace qor
