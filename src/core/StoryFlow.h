#pragma once
// The story's flow: where reading goes from the start, through the reader's
// choices, to the endings. A QOR story has no variables, so the flow is a plain
// graph and every path can be followed exactly. The checks, the command line's
// counts, the map and a preview all ask this one reader.
//
// How the flow is read (lines count from 0 here; findings print them from 1):
// 1. The body runs from the line after the first line that is exactly "<BODY>" to
//    the first line after it that is exactly "<END>", or to the end of the text. A
//    text without a "<BODY>" line is all body. Reading starts at the first body line.
// 2. Lines are read in order. A marker line (one holding "$$") names a place and is
//    passed over: a section with no choice block runs on into the next section.
// 3. A line holding "§SELECT" starts a choice block that runs to the next line
//    holding "§&" (the same line when "§&" follows the keyword there). Its options
//    are its lines holding "§POS" with " ?= " after it, read as StorySyntax reads
//    them. The reader picks one option:
//    - a link goes on at the target marker's line (its first definition);
//    - "." (the end of the choice) goes on at the line after the block;
//    - "%%END" and "%%CLOSE" end the story (two kinds of ending);
//    - "%%OPEN <FILE>" leaves for another story file: an ending of this file that
//      names the file.
// 4. Reaching "<END>" (or the end of the text) also ends the story, as its own kind
//    of ending, "runs out of text", so that an author can tell it from an ending
//    they wrote.
// 5. A "§SELECT" with no "§&" before the next "§SELECT", marker line or the body's
//    end closes there; "." then goes on at that line.
// And so that a finding is real on every reading:
// - A "§POS" line outside a choice block is no option.
// - A link to a missing marker and a choice without options lead nowhere the flow
//   can follow. Each is a finding of its own, so they count as a way out: no loop
//   is reported behind them.
// - Sections: each marker line starts one, which runs up to the next marker line.
//   The body lines before the first marker form the implicit start section when
//   they hold a reader word or a statement.
// - Reader words are what the highlighter colours as text, speech, comments or a
//   user font on body lines that are no statements; remarks, markers, keywords,
//   statement lines and the header are not read. A word is a run of such bytes
//   holding a letter or digit (ASCII, or Windows-1252 0xC0 and up); the digits
//   after a user-font tag "§$" belong to the tag.
// - A path is the options picked, each as its 1-based number among its block's
//   options, written "2/1/3". The empty path is the start itself.
#include "RichEditControl.h"
#include "StorySyntax.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

using TFlowPath = std::vector<int>;

enum class TEndingKind { End, Close, Open, RunsOut };

struct TFlowOption {
    int Line = 0; // the "§POS" line
    std::string Description;
    char Key = 0; // 0 for none
    TTargetKind Kind = TTargetKind::Marker;
    std::string Target; // Marker: the marker's name; Open: the file
    // Marker and Terminator: the line reading goes on at; -1 for a missing marker
    // and for the endings.
    int Entry = -1;
};

struct TFlowBlock {
    int Line = 0;        // the "§SELECT" line
    int After = 0;       // where "." goes on: after the "§&" line, or the line that closed it
    bool Closed = false; // by a "§&" line of its own
    std::vector<TFlowOption> Options;
    int Choices = -1;      // fewest choices that arrive here; -1: unreachable
    bool NoWayOut = false; // reachable, and no ending can be reached from it
};

struct TFlowSection {
    std::string Name; // Windows-1252; empty for the implicit start section
    int Line = 0;     // the marker line; the first body line for the implicit one
    bool Implicit = false;
    int Words = 0;         // reader words of its lines
    int Choices = -1;      // fewest choices that reach it; -1: unreachable
    bool NoWayOut = false; // reachable, and no ending can be reached from it
};

// An ending the reader can reach, with the shortest path to it.
struct TFlowEnding {
    TEndingKind Kind = TEndingKind::End;
    std::string File; // Open: the file
    int Line = 0;     // the option's line; RunsOut: the line reading runs out at
    TFlowPath Path;
    int PathWords = 0; // the reader words read along Path
};

// A closed loop: sections from which no ending can be reached, as one strongly
// connected part of the flow that nothing leaves.
struct TFlowLoop {
    std::vector<std::size_t> Sections; // indexes into Sections(), in text order
    std::vector<std::size_t> Blocks;   // indexes into Blocks(), in text order
    int Line = 0;                      // its first section's line, else its first block's
    TFlowPath Path;                    // the shortest path into it
};

// Where reading stops after a path: at a choice, at an ending, or nowhere (a link to
// a missing marker, an option number the block does not have).
struct TFlowStop {
    enum class TKind { Choice, Ending, Nowhere };
    TKind Kind = TKind::Nowhere;
    int Entry = 0;         // the line the last stretch of reading began at
    std::size_t Block = 0; // Choice: index into Blocks()
    TEndingKind Ending = TEndingKind::End;
    std::string File; // Open: the file
    int Line = 0;     // Choice: the block's line; Ending: the option's or the last read line
};

// The story's colouring as the flow read it: the highlighter's runs over the text with
// CR LF after every line, and where each line starts in that text. The reader of the
// same text shows what these runs say, without colouring it a second time.
struct TStoryColouring {
    std::vector<std::size_t> LineStarts;
    std::vector<TFontRun> Runs; // font indexes are TStoryCategory values
};

// The colouring of a story (Windows-1252, any line ends) with `userFontCount` user fonts.
TStoryColouring StoryColouringOf(std::string_view text, std::size_t userFontCount);

class TStoryFlow {
public:
    // `text`: the story (Windows-1252, any line ends); `userFontCount`: the user fonts
    // its header names, for the colouring the reader words follow.
    explicit TStoryFlow(std::string_view text, std::size_t userFontCount = 0);

    int BodyFirst() const { return bodyFirst_; } // the first body line
    int BodyEnd() const { return bodyEnd_; }     // the "<END>" line, or the line count

    const std::vector<TFlowSection>& Sections() const { return sections_; }
    const std::vector<TFlowBlock>& Blocks() const { return blocks_; }
    // The reachable endings, one per kind (per file for Open), fewest choices first.
    const std::vector<TFlowEnding>& Endings() const { return endings_; }
    // The closed loops reading can enter, in text order.
    const std::vector<TFlowLoop>& Loops() const { return loops_; }

    // Reader words of one line, and of the whole body.
    int LineWords(int line) const;
    int ReaderWords() const { return words_.empty() ? 0 : wordsBefore_.back(); }

    // Playing the story: where reading stops at the start, after picking option
    // `option` (1-based) at a choice, and after a whole path.
    TFlowStop Start() const;
    TFlowStop Step(const TFlowStop& at, int option) const;
    TFlowStop Replay(const TFlowPath& path) const;
    // The sections read through from the stop's entry up to where it stopped.
    std::vector<std::size_t> SectionsRead(const TFlowStop& stop) const;
    // The reader words read along a path (each stretch from its entry to its stop).
    int WordsRead(const TFlowPath& path) const;

    // Shortest paths: to a line being read (a choice block's lines count as read on
    // arriving at the block), to a block, to a section. Nothing when unreachable.
    std::optional<TFlowPath> PathToLine(int line) const;
    std::optional<TFlowPath> PathToBlock(std::size_t block) const;
    std::optional<TFlowPath> PathToSection(std::size_t section) const;

    // The section holding a body line; npos before the first section.
    std::size_t SectionAt(int line) const;

    // The colouring the reader words were counted on; shared by copies of the flow.
    const std::shared_ptr<const TStoryColouring>& Colouring() const { return colouring_; }

private:
    struct TParent {
        int Choices = -1;     // -1: not reached
        std::size_t From = 0; // the block whose option arrives; npos: the start
        int Option = 0;       // 1-based
    };

    void ReadLines(const std::vector<std::string_view>& lines);
    void CountWords(std::string_view text, const std::vector<std::string_view>& lines,
                    std::size_t userFontCount);
    void FindPaths();
    void FindLoops();
    void FindEndings();
    // Reading from `entry` stops at this block, or (npos) runs out of text.
    std::size_t NextBlock(int entry) const;
    TFlowStop StopAt(int entry) const;
    TFlowPath PathFrom(const TParent& parent) const;
    int WordsBetween(int from, int to) const;

    int bodyFirst_ = 0;
    int bodyEnd_ = 0;
    std::vector<TFlowSection> sections_;
    std::vector<TFlowBlock> blocks_;
    std::vector<TFlowEnding> endings_;
    std::vector<TFlowLoop> loops_;
    std::vector<int> words_;       // per body line, from bodyFirst_
    std::vector<int> wordsBefore_; // prefix sums of words_, one more entry
    std::vector<TParent> blockParents_;
    std::vector<TParent> lineParents_; // per body line (and bodyEnd_): how it is first read
    std::shared_ptr<const TStoryColouring> colouring_;
};

// "2/1/3"; "" for the empty path.
std::string PathText(const TFlowPath& path);
// A path as PathText writes it; nothing for anything else.
std::optional<TFlowPath> ReadPathText(std::string_view text);

// "END", "CLOSE", "OPEN", "runs out of text".
std::string_view EndingKindName(TEndingKind kind);

} // namespace qor
