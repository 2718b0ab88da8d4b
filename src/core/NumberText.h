#pragma once
// Numbers as the story and settings files write them: decimal comma, never the
// process locale. Conversion failures raise EConvertError naming the text.
#include "Font.h"

#include <cstdint>
#include <string>

namespace qor {

// x rounded to n decimals, halves to the even neighbour (x * 10^n is rounded in
// long double, so 4.1f gives exactly 4.1 for n = 2).
double RoundToDigits(std::uint8_t n, float x);

// General decimal text with the comma: at most 15 significant digits, no exponent,
// no trailing zeros, no comma for a whole number (4 -> "4", 1.5 -> "1,5", 1e-5 ->
// "0,00001"). Zero of either sign is "0"; NaN and infinities read "NAN", "INF", "-INF".
std::string FloatToCommaStr(double value);

// The header's version text: FloatToCommaStr(RoundToDigits(2, v)), one character
// gets ",0" appended, more than three are cut to three ('4,0', '4,2', '10,').
std::string VersionToStr(float v);

// A decimal number with the comma as separator, e.g. "4,0", "-1,5", "3", ",5",
// "1,5E2"; blanks around it are allowed. A full stop is not a separator here ("1.5"
// fails). Raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloatComma(const std::string& text);

// A decimal integer (optional sign; leading blanks allowed; no other characters).
// Raises EConvertError "'<text>' is not a valid integer value", also on overflow.
std::int64_t StrToInt64(const std::string& text);
int StrToInt(const std::string& text);
// StrToInt, answering `fallback` where the text is no integer.
int StrToIntDef(const std::string& text, int fallback);

// A colour written as hexadecimal digits (blue byte first), as read after a "$"
// prefix: "0000ff" is red. An empty text, a non-hex digit or more than eight
// significant digits fail with EConvertError "'$<text>' is not a valid integer value".
TColor HexToColor(const std::string& text);

// A colour as hexadecimal with at least six digits, lower or upper case.
std::string ColorToHex(TColor color, bool upperCase);

} // namespace qor
