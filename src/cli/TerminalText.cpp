/*
 * Makes text printable on one terminal line: bytes below 0x20, except the tab, become \x and two
 * hex digits, so a line break shows as \x0a.
 */
#include "cli/TerminalText.h"

namespace qor {

std::string TerminalText(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and be escaped as a
        // control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace qor
