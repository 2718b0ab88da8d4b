#pragma once
// Windows-1252, the code page of story and settings files. Every byte has a
// character: the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same number, so any file survives
// a trip through the editor byte for byte.
#include "core/Windows1252Utf8.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace qor {

// The character a byte stands for.
inline char16_t Windows1252ToUnicode(unsigned char byte) {
    return static_cast<char16_t>(CharOf1252Byte(byte));
}

// The byte of a character, or -1 when the code page has none.
int UnicodeToWindows1252(char16_t ch);

// Bytes to text, one character per byte.
QString DecodeWindows1252(std::string_view bytes);

// Text to bytes, one byte per UTF-16 unit; characters the code page lacks
// become `replacement`.
std::string EncodeWindows1252(QStringView text, char replacement = '?');

// The same two directions under shorter names.
inline QString FromWindows1252(std::string_view bytes) {
    return DecodeWindows1252(bytes);
}
inline std::string ToWindows1252(QStringView text) {
    return EncodeWindows1252(text);
}

// `text` without the characters the code page lacks (a surrogate pair counting as
// one character).
QString WithoutCharactersOutsideWindows1252(QStringView text);

// Characters named for the user, each in quotes: “ж”, “😀”.
QString QuoteCharacters(QStringView characters);

// The distinct characters of `text` that the code page lacks, each once, in the
// order they first appear (a surrogate pair is one character). Empty when the
// whole text can be stored.
QString CharactersOutsideWindows1252(QStringView text);

} // namespace qor
