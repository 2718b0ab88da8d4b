#pragma once
// The program's command line, looked at before any window exists: checking,
// listing and exporting stories run here, without a display, and end the program.
#include <iosfwd>
#include <optional>

namespace qor {

// The exit status of the mode the arguments ask for, or nothing when the editor is
// to start (no arguments, a story to open, the window toolkit's own options).
std::optional<int> RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err);

} // namespace qor
