#pragma once
#include <cstdint>
#include <string>

namespace qor {

// Splits a text at one delimiter character. Tokens may be empty ('a//b' has three).
class TStringTokenizer {
public:
    TStringTokenizer(std::string text, char delimiter);

    // 1 + the number of delimiters, modulo 256; an empty text has one token.
    std::uint8_t CountTokens() const;
    // The token with that index; the index CountTokens() gives the last token.
    // An index above CountTokens() raises EAccessViolation("Invalid Token!").
    std::string GetToken(std::uint8_t index) const;

private:
    std::string text_;
    char delimiter_;
};

// True exactly for '0'..'9'.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace qor
