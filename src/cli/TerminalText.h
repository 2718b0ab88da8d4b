#pragma once
// Text from a story on its way to a terminal. A story may hold any byte, and an
// escape sequence printed raw would move the cursor, recolour or retitle the
// terminal, or hide the lines before it.
#include <string>
#include <string_view>

namespace qor {

// `text` with every byte below 0x20 except the tab written as "\xNN" (two
// lower-case hexadecimal digits); all other bytes as they are.
std::string TerminalText(std::string_view text);

} // namespace qor
