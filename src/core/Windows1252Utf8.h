#pragma once
// The Windows-1252 code page, and story text as UTF-8 for what leaves the program
// as text for terminals and web pages. Stories are Windows-1252 bytes; every byte stands for one character, the
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) for the
// C1 controls of the same number, as in the editor.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The characters of the bytes 0x80 to 0x9F; every other byte stands for the
// Latin-1 character of the same number. The program's one table of the code page.
inline constexpr std::array<char16_t, 32> Windows1252HighBytes = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// The character a Windows-1252 byte stands for (inline: decoding a story calls it
// for every byte).
constexpr char32_t CharOf1252Byte(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return Windows1252HighBytes[byte - 0x80];
    return byte;
}

// The Windows-1252 byte that stands for `ch`, or nothing when the code page has
// no byte for it. The inverse of CharOf1252Byte.
std::optional<unsigned char> Windows1252ByteOf(char32_t ch);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

// Windows-1252 bytes as UTF-8 text.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace qor
