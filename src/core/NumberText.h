#pragma once
// Numbers as the story and settings files write them: decimal comma, never the
// process locale. Conversion failures raise EConvertError naming the text.
#include "Font.h"

#include <cstdint>
#include <string>

namespace qor {

// x rounded to n decimals, halves to the even neighbour.
double RoundToDigits(std::uint8_t n, float x);

// General decimal text with the comma: at most 15 significant digits, no exponent,
// no trailing zeros, no comma for a whole number (4 -> "4", 1.5 -> "1,5").
std::string FloatToCommaStr(double value);

// The header's version text: FloatToCommaStr(RoundToDigits(2, v)), one character
// gets ",0" appended, more than three are cut to three ('4,0', '4,2', '10,').
std::string VersionToStr(float v);

// A decimal number with the comma as separator, e.g. "4,0", "-1,5", "3".
// A full stop is not a separator here ("1.5" fails).
double StrToFloatComma(const std::string& text);

// A decimal integer (optional sign; leading blanks allowed).
std::int64_t StrToInt64(const std::string& text);
int StrToInt(const std::string& text);
// StrToInt, answering `fallback` where the text is no integer.
int StrToIntDef(const std::string& text, int fallback);

// A colour written as hexadecimal digits (blue byte first), as read after a "$"
// prefix: "0000ff" is red. An empty text or a non-hex digit fails.
TColor HexToColor(const std::string& text);

// A colour as hexadecimal with at least six digits, lower or upper case.
std::string ColorToHex(TColor color, bool upperCase);

} // namespace qor
