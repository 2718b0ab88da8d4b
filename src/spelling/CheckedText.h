#pragma once
// Which bytes of a story the spelling looks at. The highlighter's categories say
// what each byte is: narrative text (the base category after the body tag),
// speech, comments, remarks and the text of user-font spans are checked; the
// header, keywords and tags, markers, the digits of a user-font tag and whole
// statement lines ("§SELECT", "§POS", "§IMAGE", "§TITLE", "§&") are not.
#include "spelling/CategoryRuns.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qor {

// Where a story's body begins: just past its first "<BODY>", or 0 for a text
// without one (which the highlighter colours as all body).
std::size_t BodyStart(std::string_view text);

// Whether a line (its text without the break) is a statement: after any blanks
// it begins with a statement keyword that the colouring took as one.
bool IsStatementLine(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                     const TCategoryRuns& categories);

// Appends the checked stretches of the line [lineBegin, lineEnd) of `text` (no
// line break inside), in order. `bodyStart` as BodyStart gives it.
void AppendCheckedStretches(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                            std::size_t bodyStart, const TCategoryRuns& categories,
                            std::vector<TByteRange>& out);

} // namespace qor
