#pragma once
// Story text as UTF-8, for what leaves the program as text for terminals and web
// pages. Stories are Windows-1252 bytes; every byte stands for one character, the
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) for the
// C1 controls of the same number, as in the editor.
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The character a Windows-1252 byte stands for.
char32_t CharOf1252Byte(unsigned char byte);

// The Windows-1252 byte that stands for `ch`, or nothing when the code page has
// no byte for it. The inverse of CharOf1252Byte.
std::optional<unsigned char> Windows1252ByteOf(char32_t ch);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

// Windows-1252 bytes as UTF-8 text.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace qor
