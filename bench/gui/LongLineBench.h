#pragma once
// A keystroke in a story whose body is one huge line, in the whole main window.

#include <cstddef>
#include <string>

namespace qor {

// Types and takes back a letter in the middle of a `bytes`-long body line, with
// the main window as the user has it (colouring after every key release, the
// problems panel, the spelling, the status bar). Prints figures and BENCH lines
// tagged `tag`; false when the text was not as before after the rounds.
bool MeasureLongLineKeystroke(std::size_t bytes, const std::string& tag);

} // namespace qor
