#pragma once
// The story map as Graphviz DOT text: one box per section, an arrow per option,
// small end shapes for script commands and terminators, a red box per missing
// marker, unreachable sections dashed. The story's Windows-1252 names become UTF-8.
#include "core/StoryGraph.h"

#include <string>

namespace qor {

// Node names: "s<section>", "t<link>" for the end shape of a link to a script
// command or terminator, "m<missing>" for a missing marker (indexes into the
// graph's vectors), so that a window can map a drawn node back to the story.
std::string StoryGraphToDot(const TStoryGraph& graph);

// The texts the map shows, in UTF-8, lines separated by "\n":
// a section's name ("(start)" for the implicit one) over "line N, W words";
std::string SectionLabel(const TStorySection& section);
// an option's description and its key ("#K");
std::string LinkLabel(const TStoryLink& link);
// the end shape of a script command ("OPEN" over the file, "CLOSE", "END"); the
// terminator's dot has none;
std::string TerminalLabel(const TStoryLink& link);
// a missing marker's name over "missing".
std::string MissingLabel(const std::string& name);

// `text` as the inside of a quoted DOT label: quotes and backslashes escaped, "&"
// written as "&amp;" so that Graphviz reads no entity into it, control characters
// as blanks.
std::string DotLabelText(const std::string& text);

} // namespace qor
