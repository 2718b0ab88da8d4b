#pragma once
// Lines too long to draw as the others are.

namespace qor {

// A line longer than this many characters is drawn without its fonts and marks,
// the spelling passes it over, and its layout keeps its glyphs. Qt lays a line
// out again after every change to it, at a cost that grows with each change of
// format along it, and shapes it again whenever it is drawn: a line of a
// megabyte, pasted by accident, would make every keystroke wait. Kate and VS Code
// stop colouring such lines too. The fonts are still known (FontAt).
inline constexpr int LongLineLimit = 10000;

} // namespace qor
