/*
 * Builds the text of an image statement from plain strings and a colour, and decides whether the
 * inputs allow one. Nothing here touches the disk: the caller reports whether the file exists, and
 * CheckImageStatement returns either the finished statement or the message for the first check
 * that failed.
 */
#include "builders/ImageStatement.h"

#include "core/StringTokenizer.h"

#include <algorithm>

namespace qor {

bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::string ImageStatement(const std::string& path, const std::string& x, const std::string& y) {
    return "\xA7"
           "IMAGE <" +
           path + "> [" + x + "/" + y + "]";
}

std::string TransparentSuffix(TColor color) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(6, '0');
    // Exactly six digits: only the colour bytes count, whatever sits above them.
    TColor rest = color & 0xFFFFFF;
    // Fills from the right, lowest four bits first, so 0x0000FF becomes 0000FF.
    for (int i = 5; i >= 0; --i, rest >>= 4)
        hex[i] = digits[rest & 0xF];
    return " $" + hex;
}

TImageCheck CheckImageStatement(bool fileExists, const std::string& path, const std::string& x,
                                const std::string& y, bool transparent, TColor transparentColor) {
    if (!fileExists)
        return {false, ImageFileMissingMessage};
    if (!IsNumber(x) || !IsNumber(y))
        return {false, ImagePositionInvalidMessage};
    std::string statement = ImageStatement(path, x, y);
    if (transparent)
        statement += TransparentSuffix(transparentColor);
    return {true, statement};
}

} // namespace qor
