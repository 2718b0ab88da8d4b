/*
 * Converts between Windows-1252 bytes and Unicode characters and writes characters as UTF-8.
 * Windows1252ToUtf8 decodes each byte with CharOf1252Byte and appends the result with AppendUtf8.
 */
#include "Windows1252Utf8.h"

namespace qor {

std::optional<unsigned char> Windows1252ByteOf(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    // The index in the table gives the byte: 0x20AC stands at index 0 and answers 0x80.
    for (std::size_t i = 0; i < Windows1252HighBytes.size(); ++i)
        if (Windows1252HighBytes[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        // 0xE9 becomes 0xC3 0xA9: the upper bits give 3, the lower six 0x29.
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The extra eighth is an estimate; the string grows if more is needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes)
        AppendUtf8(out, CharOf1252Byte(static_cast<unsigned char>(byte)));
    return out;
}

} // namespace qor
