#pragma once
// Checking a story outside the editor: its header as the editor reads it and its
// "<BODY>" line, the links of "§POS" options to the story's markers, key letters
// taken twice in one choice, markers defined twice and "§SELECT" statements left
// without their closing "§&" line.
#include "MemoryRichEdit.h"
#include "StoryFlow.h"
#include "StorySyntax.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

class TQOREditorRTF;

enum class TFindingKind { Error, Warning };

struct TStoryFinding {
    int Line = 0; // 1-based
    TFindingKind Kind = TFindingKind::Error;
    std::string Message; // Windows-1252 bytes, like the story it quotes
    // The faulty text within the line, for an editor to point at: its first byte
    // (1-based) and its length; Column 0 when the whole line is meant.
    int Column = 0;
    int Length = 0;
    // For a finding on the story's flow that a reader can reach: the shortest path
    // there, the options picked (see StoryFlow.h).
    std::optional<std::vector<int>> Path = std::nullopt;

    // Alike when the command line prints them alike: the place within the line
    // is not part of its output.
    friend bool operator==(const TStoryFinding& a, const TStoryFinding& b) {
        return a.Line == b.Line && a.Kind == b.Kind && a.Message == b.Message;
    }
};

// The findings of the story body over the story's lines (line i is line number
// i + 1), in line order:
// - error "link to missing marker 'X'": a "§POS" option whose target after " ?= "
//   (less a trailing " #" and key letter) is no marker, no script command
//   ("%%OPEN <...>", "%%CLOSE", "%%END") and not the terminator ".";
// - warning on a "§POS" line without " ?= ";
// - error "key 'Y' used twice in one choice, first at line N" on a "§POS" option
//   whose key letter (" #Y", either case) an earlier option since the last
//   "§SELECT" or "§&" line already has;
// - warning on the second and every later definition of a marker name;
// - warning on a "§SELECT" line that no "§&" line closes before the next "§SELECT"
//   or the end of the text.
std::vector<TStoryFinding> CheckStoryLines(const std::vector<std::string>& lines);

// A choice block: a "§SELECT" line and the options after it, up to its closing
// "§&" line (1-based lines, both included). A block no "§&" closes ends on the
// line before the next "§SELECT", or on the last line.
struct TChoiceBlock {
    int First = 0;
    int Last = 0;
    bool Closed = false;
};

// The choice blocks of the story's lines, read as CheckStoryLines reads them.
std::vector<TChoiceBlock> ChoiceBlocksOf(const std::vector<std::string>& lines);

// A memory control that remembers the last line read through its line list, so an
// error of the header reader can be placed on the line the reader stood at.
class TLineTrackingEdit : public MemoryRichEdit {
public:
    using MemoryRichEdit::MemoryRichEdit;

    std::string Line(int index) const override;
    int LastLineRead() const { return lastLineRead_; }
    void ForgetLastLineRead() { lastLineRead_ = -1; }

private:
    mutable int lastLineRead_ = -1;
};

// The story's lines as the control's line list gives them.
std::vector<std::string> LinesOf(const TRichEditControl& edit);

// `document`.ParseHeader() over `edit`, the document's control. A header error
// comes back as an error finding with the error's own message, on the line being
// read when it was raised (the last line when the reader ran past the end).
std::optional<TStoryFinding> ParseHeaderFinding(TQOREditorRTF& document, TLineTrackingEdit& edit);

// The findings on the story's flow, in line order (lines as for CheckStoryLines;
// see StoryFlow.h for how the flow is read). Each message ends with the shortest
// path that shows it, "(path 2/1/3)", or "(at the start)" when no choice is needed:
// - warning "section 'X' is unreachable" on a section no path reaches;
// - warning "no way out: sections 'X', 'Y' loop forever" (or "section 'X' loops
//   forever") on the first section of a
//   loop that reading can enter and no ending can be reached from;
// - error "choice with no options" on a "§SELECT" line whose block has none;
// - warning "option duplicated, first at line N" on an option with the same
//   description and target as an earlier one of its block;
// - with `storyFolder` given: warning "%%OPEN of missing file 'F'" and "§IMAGE of
//   missing picture 'F'" for a file that does not exist (see FindStoryFile).
std::vector<TStoryFinding> CheckStoryFlow(const TStoryFlow& flow,
                                          const std::vector<std::string>& lines,
                                          const std::string& storyFolder = {});

// Whether the file a story names exists, read as the author wrote it: a relative
// path against `storyFolder`, "\" as "/", letters in either case when no file
// has exactly the name. Nothing when it cannot be told on this system: a path with
// a drive letter or a network name, or with wildcards.
std::optional<bool> FindStoryFile(std::string_view name, const std::string& storyFolder);

// FindStoryFile's answer with the path of the file it found (UTF-8, as the system
// names it; empty unless Found is true), for a caller that goes on to open it.
struct TStoryFileLookup {
    std::optional<bool> Found;
    std::string Path;
};
TStoryFileLookup LookUpStoryFile(std::string_view name, const std::string& storyFolder);

// The whole check of a story file's bytes, read as the editor reads them (the
// control's text replaced by the bytes, then the header parsed): the header error,
// if any, else on line 1 the error of a text with no "<BODY>" line (the message
// of TQOREditorRTF::CheckBodyLine), and the findings of CheckStoryLines, in line
// order, then the findings of CheckStoryFlow (files sought in `storyFolder`, none
// when it is empty), all in line order. Bytes that look like
// UTF-8 (LooksLikeUtf8) are checked in their Windows-1252 form, so that the
// findings quote the story's text as it was meant.
std::vector<TStoryFinding> CheckStory(const std::string& bytes,
                                      const std::string& storyFolder = {});

// CheckStory's work on text that is Windows-1252 already, with what it read on the
// way, for a caller that has more to ask of the same text.
struct TStoryCheck {
    std::vector<TStoryFinding> Findings; // as CheckStory gives them
    std::vector<std::string> Lines;      // the story's lines, as the check read them
    TStoryFlow Flow;
    std::vector<std::string> Keywords; // the header's keyword list
    std::size_t UserFontCount = 0;     // the user fonts the header names
    bool HeaderRead = false;           // the header raised no error
};
TStoryCheck CheckStoryText(const std::string& text, const std::string& storyFolder = {});

// The flow of a story file's bytes, read as CheckStory reads them (UTF-8 in its
// Windows-1252 form, the user fonts its header names).
TStoryFlow StoryFlowOf(const std::string& bytes);

// For a story file that looks like UTF-8: the warning, for its line 1, that says
// so and names the characters Windows-1252 cannot store. Unlike the findings'
// messages it is UTF-8 text, since those characters have no Windows-1252 byte.
// Nothing for any other file.
std::optional<std::string> Utf8FileWarning(const std::string& bytes);

} // namespace qor
