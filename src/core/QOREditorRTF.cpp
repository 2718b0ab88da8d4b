/*
 * Keeps the colours of the story text and the marker list in step with the control. A full
 * colouring computes font runs over the whole text and records the scan, the fonts and the
 * keywords; a later edit is coloured from that record, and falls back to the full pass when the
 * record or the control's change account cannot serve. Both paths index the same font table, put
 * the selection back, refresh Markers and then reset the change account, so the next edit is
 * measured from coloured text.
 */
#include "core/QOREditorRTF.h"

#include "StoryHighlighter.h"
#include "StorySyntax.h"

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
    // Every line in Text() ends with CR LF, so a CR as end tag closes the span at the end of its
    // line.
    MarkerSpan = MakeSpan(std::string(MarkerTag), "\r", WithColor(controlFont, clRed));
    CommentSpan = MakeSpan("(", ")", Italic(controlFont, clBlue));
    RemarkSpan = MakeSpan(std::string(RemarkTag), "\r", Italic(controlFont, clSilver));
    UserFontSpan = MakeSpan(std::string(UserFontStart), std::string(UserFontEnd), controlFont);

    SetStartingHeader();

    PlainFont = controlFont;
    SpeechFont = SpeechSpan.Font;
    TitleFont = controlFont;
    TitleFont.Size = 20;
    ControlFont = controlFont;
    ControlHeadFont = controlFont;
    CommentFont = CommentSpan.Font;

    UseFormatComment = true;
    UseFormatSpeech = true;

    KeywordFont.Style = fsBold;
    KeywordFont.Color = clBlue;

    Keywords.assign(std::begin(HighlightedKeywords), std::end(HighlightedKeywords));

    RichEdit.SetPlainText(true);
}

void TQOREditorRTF::SetStartingHeader() {
    Version = 4.0f;
    Author = "New Author";
    FileVersion = 0.0f;
    FileMode = 0;
    Title = "New QOR-File";
    UserFonts.Clear();
    Markers.clear();
}

std::vector<TFont> TQOREditorRTF::StoryFonts() const {
    std::vector<TFont> fonts;
    fonts.reserve(FirstUserCategory + UserFonts.Count());
    // Runs carry indexes into this table, so the push order must match TStoryCategory. Six fixed
    // fonts come first, which puts user font 2 at index 8.
    fonts.push_back(RichEdit.BaseFont());
    fonts.push_back(SpeechSpan.Font);
    fonts.push_back(CommentSpan.Font);
    fonts.push_back(MarkerSpan.Font);
    fonts.push_back(KeywordFont);
    fonts.push_back(RemarkSpan.Font);
    for (int i = 0; i < UserFonts.Count(); ++i)
        fonts.push_back(*UserFonts.Get(i));
    return fonts;
}

void TQOREditorRTF::Highlight() {
    const std::size_t selStart = RichEdit.SelStart();
    const std::size_t selLength = RichEdit.SelLength();

    // Stays -1 when the pass takes up no user font, and UserFontSpan then keeps its font.
    int lastUserFont = -1;
    const std::vector<TFont> fonts = StoryFonts();
    const std::vector<TFontRun>& runs = runBuilder_.Compute(
        RichEdit.Text(), Keywords, UserFonts.Count(), &lastUserFont, &incremental_.Scan());
    RichEdit.ApplyFontRuns(fonts, runs);
    // The control holds the runs now; a long story's scratch would double them.
    runBuilder_.Release();
    // Accepted only after the runs are applied, so the record describes what the control shows.
    incremental_.Accept(fonts, Keywords);

    // The user-font pass leaves its scratch font holding the last user font it took up.
    if (lastUserFont >= 0)
        UserFontSpan.Font = *UserFonts.Get(lastUserFont);

    RichEdit.SetSelStart(selStart);
    RichEdit.SetSelLength(selLength);
    incremental_.CollectMarkers(RichEdit.Text(), Markers);
    RichEdit.ResetTextChange();
}

void TQOREditorRTF::HighlightEdits() {
    const TTextChange change = RichEdit.TextChange();
    const std::vector<TFont> fonts = StoryFonts();
    TIncrementalHighlighter::TRecolour recolour;
    // The order matters: Recolour builds on the last accepted scan, so the change must be known
    // and the fonts and keywords unchanged before it runs.
    if (!change.Known || !incremental_.Matches(fonts, Keywords) ||
        !incremental_.Recolour(RichEdit.TextView(), change, Keywords, UserFonts.Count(),
                               recolour)) {
        Highlight();
        return;
    }
    const std::size_t selStart = RichEdit.SelStart();
    const std::size_t selLength = RichEdit.SelLength();
    // An edit may leave no stretch to recolour, but the markers and the change account still need
    // updating below.
    if (recolour.Begin < recolour.End)
        RichEdit.ApplyFontRunsInRange(fonts, recolour.Begin, recolour.End, recolour.Runs);
    if (recolour.LastUserFont >= 0)
        UserFontSpan.Font = *UserFonts.Get(recolour.LastUserFont);
    RichEdit.SetSelStart(selStart);
    RichEdit.SetSelLength(selLength);
    incremental_.UpdateMarkers(RichEdit.TextView(), change, Markers);
    // Comes after the recolouring because fonts set through SetSelFont, as the default
    // ApplyFontRunsInRange does, make the change unknown until a reset.
    RichEdit.ResetTextChange();
}

void TQOREditorRTF::CollectMarkers() {
    // Called on its own, the text may have changed since the last colouring, whose
    // account of the marker lines then no longer holds.
    incremental_.CollectMarkers(RichEdit.Text(), Markers);
    incremental_.ForgetMarkers();
}

// Rescans the whole text on each call; the returned reference is to the member, so the next
// colouring or collection changes its contents.
const std::vector<std::string>& TQOREditorRTF::GetMarkers() {
    CollectMarkers();
    return Markers;
}

} // namespace qor
