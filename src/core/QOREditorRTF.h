#pragma once
// The story document: the parsed header of the story shown in the bound control,
// the fonts the highlighter colours it with, and the list of section markers. The
// control's text is the story itself; the document keeps no second copy of it.
#include "ArrayList.h"
#include "IncrementalHighlighter.h"
#include "RTFExt.h"
#include "StoryCategories.h"
#include "StoryHighlighter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TQOREditorRTF : public TKeywordRTFExt {
public:
    // Takes its fonts from the control's base font and switches the control to
    // plain-text mode; does not read, change or colour the text.
    explicit TQOREditorRTF(TRichEditControl& richEdit);

    // Recolours the whole text: base font, user-font spans, speech, comments,
    // markers, keywords, remarks (later ones win), keeps the selection and
    // rebuilds Markers.
    void Highlight() override;
    // The same result after the user's edits: recolours only what the edits since
    // the last colouring can reach, when the control accounts for them and no font
    // or keyword changed; else Highlight.
    void HighlightEdits();

    // Reads the header lines into the fields (EQORFileError, EConvertError or
    // EAccessViolation on bad input; fields read before a failure keep their values).
    void ParseHeader();
    // Replaces the header lines and the closing "<END>" line with ones written from
    // the fields, touching only the lines that differ. A text without a "<BODY>"
    // line that holds more than blanks raises EQORFileError and stays as it was.
    void WriteHeader();
    // EQORFileError, naming the missing line, when WriteHeader would refuse the text.
    void CheckBodyLine() const;
    // What a header command does before its dialog opens: ParseHeader, so that the
    // dialog starts from the header as it stands in the text, then CheckBodyLine,
    // so that its OK can be written.
    void ReadHeaderForEditing();

    // Reads the file (EFileError before the text changes), then ParseHeader,
    // WriteHeader and Highlight.
    void LoadFromFile(const std::string& path);
    // The same on bytes already read (a file converted on its way in).
    void LoadFromText(const std::string& bytes);
    // Writes the lines, each followed by CR LF, through a temporary file renamed
    // over the target; on failure (EFileError) the old file is left as it was.
    void SaveToFile(const std::string& path);
    // An empty story with the starting header values.
    void NewDocument();
    // ParseHeader alone, for a header edited by hand.
    void Precache();

    // Markers := for each line containing "$$", the line without its first two
    // characters.
    void CollectMarkers();
    const std::vector<std::string>& GetMarkers();

    // The fonts the colouring uses, indexed by TStoryCategory.
    std::vector<TFont> StoryFonts() const;

    TStorySpan SpeechSpan;
    TStorySpan CommentSpan;
    TStorySpan RemarkSpan;
    TStorySpan UserFontSpan;
    TStorySpan MarkerSpan;
    float Version = 0.0f;
    std::string Author; // at most 30 characters
    float FileVersion = 0.0f;
    std::uint8_t FileMode = 0;
    TFont PlainFont;
    TFont SpeechFont;
    TFont TitleFont;
    TFont ControlFont;
    TFont ControlHeadFont;
    TFont CommentFont;
    std::string Title;
    bool UseFormatComment = true;
    bool UseFormatSpeech = true;
    TArrayList<TFont> UserFonts;
    std::vector<std::string> Markers;

private:
    // A new story's header values, the one place they are written down: version
    // 4,0, "New Author", file version 0, mode 0, "New QOR-File", no user fonts.
    void SetStartingHeader();

    // The header lines WriteHeader writes, "<BODY>" last.
    std::vector<std::string> HeaderLines() const;

    TStoryRunBuilder runBuilder_;         // Highlight's working memory, freed after each use
    TIncrementalHighlighter incremental_; // what HighlightEdits restarts from
};

constexpr std::size_t MaxAuthorLength = 30;

// Whether ParseHeader takes `line` for a tag line: it holds "<" and ">" anywhere.
// An author or title line like that would not be read back.
bool IsHeaderTagLine(std::string_view line);

} // namespace qor
