/*
 * Tells UTF-8 bytes from other text and converts them to Windows-1252. Both public functions walk
 * the bytes from the front and let one strict decoder take a character at a time, moving on by the
 * length it reports; a length of 0 ends the walk as a failure, since the position could not
 * advance. Nothing is remembered between calls, so either function can be used without the other.
 */
#include "StoryEncoding.h"

#include "Windows1252Utf8.h"

#include <unordered_set>

namespace qor {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct TDecoded {
    char32_t Char = 0;
    std::size_t Length = 0; // bytes taken; 0 when no valid character starts here
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The character at `pos`, by the strict rules of RFC 3629: the bounds of the second
// byte rule out overlong forms, surrogates and code points past U+10FFFF.
TDecoded DecodeAt(std::string_view bytes, std::size_t pos) {
    // Indexing is unchecked, so `pos` must lie inside `bytes`. The cast matters where char is
    // signed: 0xC3 would otherwise compare as a negative number.
    const auto byteAt = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80)
        return {lead, 1};

    std::size_t length = 0;
    unsigned char low = 0x80; // bounds of the second byte
    unsigned char high = 0xBF;
    char32_t ch = 0;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
        ch = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        ch = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        ch = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {}; // a continuation byte, C0, C1 or F5 to FF
    }
    if (pos + length > bytes.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if (i == 1 ? !InRange(next, low, high) : !InRange(next, 0x80, 0xBF))
            return {};
        // Each further byte adds six low bits. For "ö", C3 B6, the lead leaves 3, and 3 << 6 |
        // 0x36 gives 0xF6.
        ch = (ch << 6) | (next & 0x3F);
    }
    return {ch, length};
}

} // namespace

bool LooksLikeUtf8(std::string_view bytes) {
    bool multiByte = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const TDecoded decoded = DecodeAt(bytes, pos);
        if (decoded.Length == 0 || (decoded.Char >= 0x80 && decoded.Char <= 0x9F))
            return false;
        multiByte = multiByte || decoded.Length > 1;
        pos += decoded.Length;
    }
    return multiByte;
}

std::optional<TWindows1252Conversion> Utf8ToWindows1252(std::string_view bytes) {
    // substr stops at the end of short input, so fewer than three bytes simply do not match.
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());

    TWindows1252Conversion result;
    // Each character takes at least one byte and gives exactly one, so this is enough.
    result.Bytes.reserve(bytes.size());
    std::unordered_set<char32_t> reported;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const TDecoded decoded = DecodeAt(bytes, pos);
        if (decoded.Length == 0)
            return std::nullopt;
        if (const std::optional<unsigned char> byte = Windows1252ByteOf(decoded.Char)) {
            result.Bytes += static_cast<char>(*byte);
        } else {
            result.Bytes += '?';
            if (reported.insert(decoded.Char).second)
                result.Unstorable.emplace_back(bytes.substr(pos, decoded.Length));
        }
        pos += decoded.Length;
    }
    return result;
}

} // namespace qor
