#pragma once
// The program's command line, looked at before any window exists: checking,
// listing and exporting stories run here, without a display, and end the program.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// The exit status of the mode the arguments ask for, or nothing when the editor is
// to start (no arguments, a story to open, the window toolkit's own options).
std::optional<int> RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err);

// The stories the editor is to open, when RunCommandLine starts no mode: the
// arguments that are neither the window toolkit's options nor their values. After
// "--" every argument is a story, so "-- -notes.qor" names the file "-notes.qor".
// Read `argv` before the toolkit takes its own options out of it.
std::vector<std::string> EditorStories(int argc, const char* const* argv);

} // namespace qor
