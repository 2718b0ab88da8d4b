#pragma once
// The story as a graph of its sections and the options that lead from one to
// another: what a story map draws. Plain data over the story's Windows-1252 bytes;
// drawing it is the map library's job.
//
// How the text is read:
// - Lines end at CR, LF or CR LF; line numbers count from 1 over the whole text.
// - The body is the lines after the first line that is exactly "<BODY>", up to the
//   first line after it that is exactly "<END>" (or the end of the text). A text
//   without a "<BODY>" line is all body, so that a fragment of a story maps too.
// - A body line that holds "$$" is a marker line, as in the editor's marker list:
//   its name is the line less its first two characters ("$$Forest" is Forest).
//   Each marker line starts a section that runs up to the next marker line.
// - Lines before the first marker belong to an implicit start section, which has
//   an empty name, Implicit set and the first body line as its line; it exists
//   only when those lines hold a word or an option.
// - An option is a line holding "§POS" (byte 0xA7 then "POS") with " ?= " after it.
//   Its description is what stands between the keyword (less one blank after it)
//   and the first " ?= "; its target is the rest of the line. A target ending in
//   " #" and a letter carries that key letter, which is not part of the target.
//   The target is then "." (the terminator), "%%CLOSE", "%%END", "%%OPEN <FILE>",
//   or the name of a marker. A target that is none of these but is a marker's name
//   with its key suffix included still links to that marker (without a key). Any
//   other target is a missing marker. A "§POS" line without " ?= " is no option.
// - A link to a name defined twice goes to its first definition.
// - Words are counted on the section's lines other than its marker line, remarks
//   (lines starting with "//") and statements (lines starting, after any blanks,
//   with "§SELECT", "§POS", "§&", "§IMAGE" or "§TITLE"). A word is a run of
//   non-blank bytes that holds a letter or digit (ASCII, or Windows-1252 0xC0 and
//   up); the user-font tags "§$N" and "§%" are not part of it.
// - A section is unreachable when the story's flow (StoryFlow.h) reaches it on no
//   path from the start, and has no way out when the flow reaches no ending from it.
#include "StoryFlow.h"
#include "StorySyntax.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct TStorySection {
    std::string Name; // Windows-1252; empty for the implicit start section
    int Line = 0;     // the marker line, 1-based
    int Words = 0;
    bool Implicit = false;
};

enum class TLinkKind { Section, Missing, Open, Close, End, Terminator };

struct TStoryLink {
    std::size_t From = 0; // index into TStoryGraph::Sections
    std::string Description;
    char Key = 0; // the key letter, 0 for none
    TLinkKind Kind = TLinkKind::Section;
    std::size_t To = 0; // for Section: index into Sections
    std::string Target; // Section and Missing: the marker name; Open: the file
    int Line = 0;       // the "§POS" line, 1-based
};

struct TStoryGraph {
    std::vector<TStorySection> Sections;  // in text order
    std::vector<TStoryLink> Links;        // in text order
    std::vector<std::string> Missing;     // names of missing markers, each once, first seen first
    std::vector<std::size_t> Unreachable; // section indexes, ascending
    std::vector<std::size_t> NoWayOut;    // section indexes, ascending
};

TStoryGraph ExtractStoryGraph(std::string_view text);
// The same, with the flow of `text` already read (its user fonts do not matter here).
TStoryGraph ExtractStoryGraph(std::string_view text, const TStoryFlow& flow);

} // namespace qor
