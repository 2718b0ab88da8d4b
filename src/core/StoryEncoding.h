#pragma once
// Story files saved as UTF-8. Stories are Windows-1252 text ("§" is the one byte
// 0xA7), but a file written by another editor may hold UTF-8 ("§" as C2 A7, "ö" as
// C3 B6). These functions tell such a file apart and turn it into the bytes the
// editor works on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// True when `bytes` are valid UTF-8 holding at least one multi-byte sequence (a
// byte-order mark counts) and no C1 control (U+0080 to U+009F).
//
// Windows-1252 text is valid UTF-8 only by accident: every byte of 0xC2 to 0xF4
// (mostly accented letters) must be followed by exactly the right number of bytes
// of 0x80 to 0xBF (symbols and punctuation), so one lower-case "ü" or "é" before a
// blank already breaks it. A C1 control, on the other hand, is what such an
// accident looks like ("Â" followed by a curly quote decodes to U+0093), never
// what real UTF-8 text holds. Pure ASCII reads the same either way and counts as
// Windows-1252, and so does anything that is not valid UTF-8: overlong forms,
// surrogates, code points past U+10FFFF, a sequence cut short or a stray
// continuation byte.
bool LooksLikeUtf8(std::string_view bytes);

struct TWindows1252Conversion {
    std::string Bytes; // Windows-1252
    // The distinct characters Windows-1252 has no byte for, each as its UTF-8
    // bytes, in order of first appearance. Every occurrence became "?" in Bytes.
    std::vector<std::string> Unstorable;
};

// The Windows-1252 bytes of UTF-8 `bytes`: a leading byte-order mark is dropped,
// every other character becomes its Windows-1252 byte, or "?" when there is none.
// Line breaks (CR, LF) stay as they are. Nothing when `bytes` are not valid UTF-8.
std::optional<TWindows1252Conversion> Utf8ToWindows1252(std::string_view bytes);

} // namespace qor
