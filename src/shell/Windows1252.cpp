/*
 * Converts between Windows-1252 bytes and UTF-16, one code unit to one byte. The irregular range
 * 0x80-0x9F is listed once and serves both directions: merged at compile time into a full table
 * for decoding, and searched for encoding. The encoder, the filter and the search for foreign
 * characters all ask UnicodeToWindows1252, so they agree on what fits.
 */
#include "shell/Windows1252.h"

#include <array>

namespace qor {

namespace {

// 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

constexpr std::array<char16_t, 256> MakeTable() {
    std::array<char16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = static_cast<char16_t>(i);
    for (unsigned i = 0; i < HighControls.size(); ++i)
        table[0x80 + i] = HighControls[i];
    return table;
}

// The 256 entries all differ, so decoding bytes and encoding the result gives the same bytes back.
constexpr std::array<char16_t, 256> ToUnicode = MakeTable();

int HighByteOf(char16_t ch) {
    for (unsigned i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == ch)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

char16_t Windows1252ToUnicode(unsigned char byte) {
    return ToUnicode[byte];
}

int UnicodeToWindows1252(char16_t ch) {
    // Units 0x80-0x9F are left to the search, since most of those bytes stand for other
    // characters: U+20AC gives 0x80, while U+0080 gives -1.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    return HighByteOf(ch);
}

QString DecodeWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast matters where char is signed: byte 0x93 would otherwise be a negative index.
    for (const char byte : bytes)
        *out++ = QChar(ToUnicode[static_cast<unsigned char>(byte)]);
    return text;
}

std::string EncodeWindows1252(QStringView text, char replacement) {
    // Sized once, as each unit yields one byte; a surrogate pair therefore becomes two
    // replacements.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        const int byte = UnicodeToWindows1252(unit);
        *out++ = byte < 0 ? replacement : static_cast<char>(byte);
    }
    return bytes;
}

QString RestrictToWindows1252(QStringView text, QChar replacement) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (UnicodeToWindows1252(ch.unicode()) >= 0) {
            out += ch;
            continue;
        }
        out += replacement;
        // Skips the second half, so a pair leaves one replacement, unlike in EncodeWindows1252; a
        // lone surrogate is replaced as well.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

QString CharactersOutsideWindows1252(QStringView text) {
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (UnicodeToWindows1252(text[i].unicode()) >= 0)
            continue;
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.mid(i, pair ? 2 : 1);
        // Lists each character once, in order of first appearance.
        if (!found.contains(character))
            found += character;
        if (pair)
            ++i;
    }
    return found;
}

} // namespace qor
