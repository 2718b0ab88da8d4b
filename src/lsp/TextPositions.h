#pragma once
// Positions as the client counts them and as the core counts them. The client
// sends Unicode text and counts columns in UTF-16 code units unless it agreed on
// UTF-8 bytes or UTF-32 code points. The core works on Windows-1252 bytes, one byte
// for each character, so a column of the core is a character index of the line.
#include <cstddef>
#include <string>
#include <string_view>

namespace qor::lsp {

enum class TPositionEncoding { Utf8, Utf16, Utf32 };

// "utf-8", "utf-16", "utf-32".
std::string_view EncodingName(TPositionEncoding encoding);

// The next character of UTF-8 `text` at `at`, moving `at` past it. A byte that
// starts no valid sequence is taken as the one character U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at);

// The byte offset within UTF-8 `line` of a column counted in `encoding` units; a
// column past the end, or inside a character, gives the end of what it passed.
std::size_t ByteOfColumn(std::string_view line, std::size_t column, TPositionEncoding encoding);

// The column in `encoding` units of the character with index `character` in UTF-8
// `line` (past the end: the line's length in those units).
std::size_t ColumnOfCharacter(std::string_view line, std::size_t character,
                              TPositionEncoding encoding);

// The character index within UTF-8 `line` of a column in `encoding` units.
std::size_t CharacterOfColumn(std::string_view line, std::size_t column,
                              TPositionEncoding encoding);

// The number of `encoding` units of one character.
std::size_t UnitsOf(char32_t ch, TPositionEncoding encoding);

bool IsAscii(std::string_view text);

} // namespace qor::lsp
