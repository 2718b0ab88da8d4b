#include "spelling/WordSplitter.h"

namespace qor {

namespace {

bool IsApostrophe(unsigned char byte) {
    return byte == '\'' || byte == 0x92;
}

bool IsDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

} // namespace

bool IsWindows1252Letter(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return true;
    switch (byte) {
    case 0x83: // ƒ
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
    case 0x9F: // Ÿ
        return true;
    default:
        return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
    }
}

void AppendWords(std::string_view text, std::size_t begin, std::size_t end,
                 std::vector<TByteRange>& out) {
    std::size_t at = begin;
    while (at < end) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (!IsWindows1252Letter(byte) && !IsDigit(byte)) {
            ++at;
            continue;
        }
        // A run of letters, digits and apostrophes, without apostrophes at its ends.
        std::size_t last = at; // one past the last letter or digit
        bool digits = false;
        std::size_t scan = at;
        while (scan < end) {
            const auto c = static_cast<unsigned char>(text[scan]);
            if (IsWindows1252Letter(c) || IsDigit(c)) {
                digits = digits || IsDigit(c);
                last = ++scan;
            } else if (IsApostrophe(c)) {
                ++scan;
            } else {
                break;
            }
        }
        if (!digits)
            out.emplace_back(at, last);
        at = scan;
    }
}

} // namespace qor
