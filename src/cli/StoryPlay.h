#pragma once
// --play: the story as its reader sees it, along a path of choices, as plain text
// that diffs well, so that authors can keep paths as regression tests of a story.
#include "core/StoryFlow.h"

#include <iosfwd>
#include <string>

namespace qor {

// Each stretch of reading one item a line: a paragraph's text, a title's text,
// "[picture: PATH]". At each choice a blank line (after text), "? PROMPT", its
// options "  N. TEXT #KEY" (the key only when it has one), the one the path picks as
// "> N. TEXT #KEY", then a blank line. An ending is "[ending: KIND]" (OPEN with " <FILE>"). Text is UTF-8.
// Exit status (StoryModes.h): 0 when the play reaches an ending or the path is used
// up at a choice; 1 when a number of the path names no option of its choice (or
// comes after the ending) or an option leads to a missing marker, said on `err`;
// 2 when the file cannot be read.
int RunPlay(const std::string& file, const TFlowPath& path, std::ostream& out, std::ostream& err);

} // namespace qor
