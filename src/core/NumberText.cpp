#include "NumberText.h"

#include "Errors.h"
#include "StringTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

// Every conversion here is hand-written or goes through <charconv>, which never
// consults the locale: the files always carry the decimal comma.

namespace qor {

namespace {

bool IsBlank(char c) {
    return c == ' ';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void ThrowNotFloat(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// Reads optional leading blanks, an optional sign and decimal digits; the whole
// text must be used. False when it is no integer or leaves the 64-bit range.
bool ParseInt64(const std::string& text, std::int64_t& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    // Accumulate the magnitude as unsigned so that the most negative value fits.
    const std::uint64_t limit = negative
                                    ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                    : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = unsigned(c - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
    return true;
}

bool ParseInt(const std::string& text, int& value) {
    std::int64_t wide = 0;
    if (!ParseInt64(text, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

} // namespace

double RoundToDigits(std::uint8_t n, float x) {
    std::uint32_t m = 1; // wraps like the 32-bit multiplier it stands for
    for (unsigned i = 0; i < n; ++i)
        m *= 10u;
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const long double scaled = std::nearbyint(static_cast<long double>(x) * m);
    // Values beyond the 64-bit integer range (and NaN) skip the integer step
    // rather than overflow it.
    constexpr long double int64Bound = 9223372036854775808.0L; // 2^63
    if (!(scaled >= -int64Bound && scaled < int64Bound))
        return static_cast<double>(scaled / m);
    const std::int64_t r = static_cast<std::int64_t>(scaled);
    return static_cast<double>(r) / m;
}

std::string FloatToCommaStr(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // Fifteen significant digits, correctly rounded: d.dddddddddddddde+XX.
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    (void)ec; // 64 characters always suffice
    std::string digits;
    int exponent = 0;
    bool negative = false;
    const char* p = buf;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    if (p < end) {
        ++p; // 'e'
        std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // digits[0] stands at the 10^exponent place.
    std::string result = negative ? "-" : "";
    const int pointAfter = exponent + 1; // digits before the comma
    if (pointAfter <= 0) {
        result += "0,";
        result.append(std::size_t(-pointAfter), '0');
        result += digits;
    } else if (std::size_t(pointAfter) >= digits.size()) {
        result += digits;
        result.append(std::size_t(pointAfter) - digits.size(), '0');
    } else {
        result += digits.substr(0, std::size_t(pointAfter));
        result += ',';
        result += digits.substr(std::size_t(pointAfter));
    }
    return result;
}

std::string VersionToStr(float v) {
    std::string text = FloatToCommaStr(RoundToDigits(2, v));
    if (text.size() == 1)
        text += ",0";
    if (text.size() > 3)
        text.resize(3);
    return text;
}

double StrToFloatComma(const std::string& text) {
    // [blanks] [sign] digits [, digits] [E [sign] digits] [blanks], at least one
    // digit in the mantissa. Rebuilt with a full stop for <charconv>.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    std::string normal;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        if (negative)
            normal += '-';
        ++i;
    }
    // The decimal order of the first significant digit, to tell an overflow
    // from an underflow below.
    long order = 0;
    bool significant = false;
    std::size_t mantissaDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++mantissaDigits) {
        normal += text[i];
        if (significant)
            ++order;
        else if (text[i] != '0')
            significant = true;
    }
    if (i < n && text[i] == ',') {
        normal += '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++mantissaDigits) {
            normal += text[i];
            if (!significant) {
                --order;
                significant = text[i] != '0';
            }
        }
    }
    if (mantissaDigits == 0)
        ThrowNotFloat(text);
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            normal += text[i++];
        }
        long exponent = 0;
        std::size_t exponentDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++exponentDigits) {
            normal += text[i];
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000L);
        }
        if (exponentDigits == 0)
            ThrowNotFloat(text);
        order += negativeExponent ? -exponent : exponent;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        ThrowNotFloat(text);

    double value = 0;
    const char* first = normal.data();
    const char* last = first + normal.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number at all.
        if (order < 0)
            return negative ? -0.0 : 0.0;
        ThrowNotFloat(text);
    }
    if (ec != std::errc() || ptr != last)
        ThrowNotFloat(text);
    return value;
}

std::int64_t StrToInt64(const std::string& text) {
    std::int64_t value = 0;
    if (!ParseInt64(text, value))
        ThrowNotInteger(text);
    return value;
}

int StrToInt(const std::string& text) {
    int value = 0;
    if (!ParseInt(text, value))
        ThrowNotInteger(text);
    return value;
}

int StrToIntDef(const std::string& text, int fallback) {
    int value = 0;
    return ParseInt(text, value) ? value : fallback;
}

TColor HexToColor(const std::string& text) {
    // Read as a 32-bit hexadecimal integer: leading zeros are free, more than
    // eight significant digits overflow.
    std::uint32_t value = 0;
    bool valid = !text.empty();
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || (value >> 28) != 0) {
            valid = false;
            break;
        }
        value = (value << 4) | std::uint32_t(digit);
    }
    if (!valid)
        ThrowNotInteger("$" + text);
    return value;
}

std::string ColorToHex(TColor color, bool upperCase) {
    const char* const digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (TColor rest = color; rest != 0; rest >>= 4)
        text.insert(text.begin(), digits[rest & 0xF]);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), '0');
    return text;
}

} // namespace qor
