/*
 * Converts between Windows-1252 bytes and UTF-16 text, and drops, lists or quotes characters for
 * the user's sake. The code page is asked about one UTF-16 unit at a time, so the functions that
 * count a surrogate pair as one character step over its second half themselves.
 */
#include "widgets/Windows1252.h"

#include <QStringList>

namespace qor {

int UnicodeToWindows1252(char16_t ch) {
    const std::optional<unsigned char> byte = Windows1252ByteOf(ch);
    return byte ? *byte : -1;
}

QString DecodeWindows1252(std::string_view bytes) {
    // One unit per byte, so the length is known beforehand and the loop writes every uninitialized
    // unit.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

std::string EncodeWindows1252(QStringView text, char replacement) {
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        // Each half of a surrogate pair is looked up by itself, so a character such as an emoji
        // becomes two replacements.
        const int byte = UnicodeToWindows1252(unit);
        *out++ = byte < 0 ? replacement : static_cast<char>(byte);
    }
    return bytes;
}

QString WithoutCharactersOutsideWindows1252(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate takes its low partner with it; a lone one is dropped by itself.
        if (UnicodeToWindows1252(text[i].unicode()) >= 0)
            out += text[i];
        else if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

QString QuoteCharacters(QStringView characters) {
    QStringList quoted;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const bool pair = characters[i].isHighSurrogate() && i + 1 < characters.size();
        quoted << u'\u201C' + characters.mid(i, pair ? 2 : 1).toString() + u'\u201D';
        if (pair)
            ++i;
    }
    return quoted.join(QStringLiteral(", "));
}

QString CharactersOutsideWindows1252(QStringView text) {
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (UnicodeToWindows1252(text[i].unicode()) >= 0)
            continue;
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.mid(i, pair ? 2 : 1);
        // Searching the result itself drops repeats and keeps the order of first appearance.
        if (!found.contains(character))
            found += character;
        if (pair)
            ++i;
    }
    return found;
}

} // namespace qor
