#pragma once
// The text of the "§IMAGE" statement and the checks the IMAGE dialog makes before
// it offers one. Statements are Windows-1252 bytes ("§" is 0xA7).
#include "core/Font.h"

#include <string>

namespace qor {

// True when the text is not empty and holds only the digits 0 to 9 (no sign, no
// blank, leading zeros allowed).
bool IsNumber(const std::string& text);

// "§IMAGE <path> [x/y]", the position texts exactly as typed.
std::string ImageStatement(const std::string& path, const std::string& x, const std::string& y);

// " $" and the colour as six upper-case hexadecimal digits, blue first.
std::string TransparentSuffix(TColor color);

// What the dialog's statement panel shows: either a statement that may be
// confirmed, or one of the two error messages.
struct TImageCheck {
    bool Valid = false;
    std::string Text;
};

inline const std::string ImageFileMissingMessage = "Image-File doesn't exists!";
inline const std::string ImagePositionInvalidMessage = "Position is invalid (Numbers expected)!";

// The file is checked first; the position is looked at only for an existing file.
TImageCheck CheckImageStatement(bool fileExists, const std::string& path, const std::string& x,
                                const std::string& y, bool transparent, TColor transparentColor);

} // namespace qor
