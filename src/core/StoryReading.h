#pragma once
// What the reader of a story sees, and a play through its choices. The flow
// (StoryFlow.h) says where reading goes; this says what it shows on the way: the
// lines a stretch of reading passes through, as the viewer shows them. The
// preview and the command line's --play both ask here.
//
// How a stretch of lines reads:
// - Remarks, marker lines, statement lines and the header are not shown. Of the
//   statements, a "§TITLE" line shows its text (the line after the keyword and one
//   blank) in the title font, and a "§IMAGE <path> [x/y] $BBGGRR" line shows its
//   picture; a choice block is shown by the choice the stretch stops at.
// - Other lines are text. Consecutive text lines form one paragraph, their lines
//   joined by a blank; a blank line (nothing but blanks) ends the paragraph, and so
//   do marker and statement lines. A remark line, the author's note within the
//   text, does not.
// - Within a line, each piece keeps the category the story's colouring gives it:
//   speech, comment, a user font, else plain. The user-font tags ("§$" with its
//   digits, "§%") are not shown.
#include "Font.h"
#include "StoryFlow.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The header's looks for the reader, read from the text as the editor reads its
// header. What the header does not give (or a header that fails to read) keeps
// the looks of a new story.
struct TReaderLooks {
    TFont Plain;
    TFont Title;
    TFont Speech;
    TFont Control;
    TFont ControlHead;
    TFont Comment;
    std::vector<TFont> UserFonts;
    bool UseFormatSpeech = true;
    bool UseFormatComment = true;
    std::string StoryTitle; // the header's title, Windows-1252
};
TReaderLooks ReaderLooksOf(std::string_view text);

// The category a piece of reader text belongs to. Whether speech and comments
// are shown in their own fonts is the looks' switches' business, not the reader's.
enum class TReaderFont { Plain, Speech, Comment, User, Title };

struct TReaderSpan {
    std::string Text; // Windows-1252
    TReaderFont Font = TReaderFont::Plain;
    int UserFont = -1; // User: the index into TReaderLooks::UserFonts
    int Line = 0;      // the story line it comes from (0-based)
};

struct TReaderItem {
    enum class TKind { Paragraph, Title, Image };
    TKind Kind = TKind::Paragraph;
    int Line = 0;                   // its first story line
    std::vector<TReaderSpan> Spans; // Paragraph and Title
    // Image: the path as written, the logical place, the transparent colour.
    std::string ImagePath;
    int X = 0;
    int Y = 0;
    std::optional<TColor> Transparent;
};

// A piece of a stretch: at most the items asked for, ending between items.
struct TReaderPage {
    std::vector<TReaderItem> Items;
    int Next = 0; // where the next piece starts; the stretch's end once it is read whole
};

// The lines a stop's reading passed through: [Entry, Line) for a choice and for
// running out of text; empty (Entry == End) for the other endings and for nowhere.
struct TStretch {
    int Begin = 0;
    int End = 0;
};
TStretch StretchOf(const TFlowStop& stop);

class TStoryReader {
public:
    // `text`: the story (Windows-1252, any line ends), read in place, so it must
    // outlive the reader; `userFontCount`: the user fonts its header names, as for
    // TStoryFlow.
    TStoryReader(std::string_view text, std::size_t userFontCount);
    // The same, on the colouring `flow` made of the same `text`: no second colouring.
    TStoryReader(std::string_view text, const TStoryFlow& flow);

    // What the reader sees of the lines [from, to): at most `maxItems` items. Lines
    // outside the body are not read. A page that holds `maxItems` items ends where
    // the next item would start; reading on from Next gives the items that follow.
    TReaderPage Read(int from, int to, std::size_t maxItems = static_cast<std::size_t>(-1)) const;

    // A choice block's prompt: its "§SELECT" line after the keyword and one blank.
    std::string Prompt(const TFlowBlock& block) const;

private:
    void ReadText(std::string_view text);
    // Appends the shown pieces of a text line to `spans`.
    void ReadTextLine(int line, std::vector<TReaderSpan>& spans) const;

    std::vector<std::string_view> lines_; // into the text it was given
    int bodyFirst_ = 0;
    int bodyEnd_ = 0;
    std::shared_ptr<const TStoryColouring> colouring_;
};

// A play through the story: the options picked and where each led.
struct TPlay {
    std::vector<TFlowStop> Stops; // Stops[0] the start; Stops[i + 1] after Path[i]
    TFlowPath Path;               // the options that fitted
    // The options asked for that did not fit: the first of them names no option of
    // its stop's choice, or its stop is no choice. 0 when the whole path fitted.
    std::size_t Dropped = 0;

    const TFlowStop& Last() const { return Stops.back(); }
};

// Plays `path` on `flow` as far as it fits.
TPlay PlayPath(const TStoryFlow& flow, const TFlowPath& path);

} // namespace qor
