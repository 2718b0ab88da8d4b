#pragma once
// A coloured story as one self-contained HTML page: every character in the font the
// editor's colouring gave it (face, size, bold, italic, underline, strike-out,
// colour), on the editor's background, as UTF-8.
#include "Font.h"
#include "RichEditControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor {

class MemoryRichEdit;

struct THtmlStory {
    // The control's text: Windows-1252 bytes with CR LF after every line. Each line
    // break becomes one line break of the page, in the font of its CR.
    std::string_view Text;
    // Runs in offset order, as a control takes them: text they leave out shows in
    // BaseFont. Indexes refer to Fonts.
    std::vector<TFont> Fonts;
    std::vector<TFontRun> Runs;
    TFont BaseFont;
    TColor Background = clWhite;
    std::string Title; // Windows-1252, the page's title and heading
    // False: only the body, the lines after the first "<BODY>" line up to the first
    // "<END>" line after it (a text without "<BODY>" is all body). True: all of Text.
    bool WithHeader = false;
};

// The page: the title as a heading (none for an empty title), then a <pre> in
// BaseFont holding the text (see WithHeader), each run of another font of the
// table in a <span class="fN"> whose rule ".fN{...}" in the page's style sheet
// gives FontCss(Fonts[N]). A line break follows <pre> at once, as HTML drops the first
// one there. NUL characters, which HTML cannot carry, become U+FFFD.
std::string ExportHtml(const THtmlStory& story);

// The declarations that show a font, e.g.
// font-family:"Arial",sans-serif;font-size:12pt;font-weight:bold;font-style:normal;
// text-decoration:none;color:#ff0000
std::string FontCss(const TFont& font);

// The CSS generic family a face falls back to where it is not installed, guessed
// from its name: "monospace", "serif" or "sans-serif" (the default).
std::string GenericFamily(const std::string& faceName);

// The fonts a memory control shows, as a table of distinct fonts and the runs of
// equal font over its whole text.
void CollectFontRuns(const MemoryRichEdit& edit, std::vector<TFont>& fonts,
                     std::vector<TFontRun>& runs);

} // namespace qor
