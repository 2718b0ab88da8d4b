/*
 * Walks UTF-8 lines to convert between byte offsets, character indexes and columns in the client's
 * units. The walks step with NextCharacter and count with UnitsOf, so they agree on where a
 * character begins, even in malformed text. ASCII lines need no walk, because the three counts are
 * equal there.
 */
#include "lsp/TextPositions.h"

namespace qor::lsp {

std::string_view EncodingName(TPositionEncoding encoding) {
    switch (encoding) {
    case TPositionEncoding::Utf8:
        return "utf-8";
    case TPositionEncoding::Utf32:
        return "utf-32";
    case TPositionEncoding::Utf16:
        break;
    }
    return "utf-16";
}

// The caller must make sure that at lies inside text. Every path moves at by one byte or more,
// which is what ends the callers' loops.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t count = 0;
    char32_t ch = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // C0 and C1 could only start overlong forms, and bytes from F5 on would pass U+10FFFF, so none
    // of them counts as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        ch = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        ch = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= count; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) {
            // Only the lead is passed over; the bytes after it are read again by themselves. E2 41
            // gives U+FFFD and then "A".
            ++at;
            return 0xFFFD;
        }
        // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        ch = (ch << 6) | (byte(at + i) & 0x3F);
    }
    at += count + 1;
    return ch;
}

std::size_t UnitsOf(char32_t ch, TPositionEncoding encoding) {
    switch (encoding) {
    case TPositionEncoding::Utf8:
        return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
    case TPositionEncoding::Utf16:
        return ch < 0x10000 ? 1 : 2;
    case TPositionEncoding::Utf32:
        break;
    }
    return 1;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::size_t ByteOfColumn(std::string_view line, std::size_t column, TPositionEncoding encoding) {
    if (encoding == TPositionEncoding::Utf8 || IsAscii(line))
        return std::min(column, line.size());
    std::size_t at = 0;
    std::size_t units = 0;
    while (at < line.size()) {
        std::size_t next = at;
        units += UnitsOf(NextCharacter(line, next), encoding);
        // A column inside a character stops before it: if a line starts with U+1F600, two UTF-16
        // units, column 1 gives offset 0.
        if (units > column)
            break;
        at = next;
    }
    return at;
}

std::size_t ColumnOfCharacter(std::string_view line, std::size_t character,
                              TPositionEncoding encoding) {
    if (IsAscii(line))
        return std::min(character, line.size());
    std::size_t at = 0;
    std::size_t units = 0;
    for (std::size_t i = 0; i < character && at < line.size(); ++i)
        units += UnitsOf(NextCharacter(line, at), encoding);
    return units;
}

std::size_t CharacterOfColumn(std::string_view line, std::size_t column,
                              TPositionEncoding encoding) {
    if (IsAscii(line))
        return std::min(column, line.size());
    std::size_t at = 0;
    std::size_t units = 0;
    std::size_t character = 0;
    while (at < line.size()) {
        units += UnitsOf(NextCharacter(line, at), encoding);
        // The same rule as in ByteOfColumn: a character only partly covered is not counted.
        if (units > column)
            break;
        ++character;
    }
    return character;
}

} // namespace qor::lsp
