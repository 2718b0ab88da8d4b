#include "core/QOREditorRTF.h"

#include "StoryHighlighter.h"

#include <string_view>

namespace qor {

namespace {

TStorySpan MakeSpan(std::string startTag, std::string endTag, TFont font) {
    return TStorySpan{std::move(startTag), std::move(endTag), std::move(font)};
}

TFont WithColor(TFont font, TColor color) {
    font.Color = color;
    return font;
}

TFont Italic(TFont font, TColor color) {
    font.Style = fsItalic;
    font.Color = color;
    return font;
}

} // namespace

TQOREditorRTF::TQOREditorRTF(TRichEditControl& richEdit) : TKeywordRTFExt(richEdit) {
    const TFont& controlFont = richEdit.BaseFont();

    SpeechSpan = MakeSpan("\"", "\"", WithColor(controlFont, clYellow));
    MarkerSpan = MakeSpan("$$", "\r", WithColor(controlFont, clRed));
    CommentSpan = MakeSpan("(", ")", Italic(controlFont, clBlue));
    RemarkSpan = MakeSpan("//", "\r", Italic(controlFont, clSilver));
    UserFontSpan = MakeSpan("\xA7$", "\xA7%", controlFont);

    Version = 4.0f;
    Author = "New Author";
    FileVersion = 0.0f;
    FileMode = 0;

    PlainFont = controlFont;
    SpeechFont = SpeechSpan.Font;
    TitleFont = controlFont;
    TitleFont.Size = 20;
    ControlFont = controlFont;
    ControlHeadFont = controlFont;
    CommentFont = CommentSpan.Font;

    Title = "New QOR-File";
    UseFormatComment = true;
    UseFormatSpeech = true;

    UserFonts.Clear();
    Markers.clear();

    KeywordFont.Style = fsBold;
    KeywordFont.Color = clBlue;

    Keywords = {"\xA7SELECT", "\xA7POS", "\xA7IMAGE", "\xA7TITLE", "<DATA>",
                "<CONTROLS>", "<FONT>",  "<UFONT>",   "<TITLE>",   "<END>",
                "<BODY>",     "\xA7&",   "\xA7%",     "\xA7$",     "?="};

    RichEdit.SetPlainText(true);
}

void TQOREditorRTF::Highlight() {
    const std::size_t selStart = RichEdit.SelStart();
    const std::size_t selLength = RichEdit.SelLength();

    int lastUserFont = -1;
    const std::vector<TFontRun>& runs =
        runBuilder_.Compute(RichEdit.Text(), Keywords, UserFonts.Count(), &lastUserFont);

    // The table follows TStoryFontIndex.
    std::vector<TFont> fonts;
    fonts.reserve(FirstUserFontIndex + UserFonts.Count());
    fonts.push_back(RichEdit.BaseFont());
    fonts.push_back(SpeechSpan.Font);
    fonts.push_back(CommentSpan.Font);
    fonts.push_back(MarkerSpan.Font);
    fonts.push_back(KeywordFont);
    fonts.push_back(RemarkSpan.Font);
    for (int i = 0; i < UserFonts.Count(); ++i)
        fonts.push_back(*UserFonts.Get(i));
    RichEdit.ApplyFontRuns(fonts, runs);

    // The user-font pass leaves its scratch font holding the last user font it took up.
    if (lastUserFont >= 0)
        UserFontSpan.Font = *UserFonts.Get(lastUserFont);

    RichEdit.SetSelStart(selStart);
    RichEdit.SetSelLength(selLength);
    CollectMarkers();
}

void TQOREditorRTF::CollectMarkers() {
    Markers.clear();
    // Every line of Text() ends in CR LF and holds no other CR or LF, so the lines
    // holding "$$" can be found in the one string without copying every line.
    const std::string_view text = RichEdit.Text();
    std::size_t from = 0;
    for (std::size_t at = text.find("$$", from); at != std::string_view::npos;
         at = text.find("$$", from)) {
        const std::size_t lineBreak = text.rfind('\n', at);
        const std::size_t lineStart = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
        std::size_t lineEnd = text.find('\r', at);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        Markers.emplace_back(text.substr(lineStart + 2, lineEnd - lineStart - 2));
        from = lineEnd + 1;
    }
}

const std::vector<std::string>& TQOREditorRTF::GetMarkers() {
    CollectMarkers();
    return Markers;
}

} // namespace qor
