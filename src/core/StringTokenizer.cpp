#include "StringTokenizer.h"

#include "Errors.h"

#include <algorithm>
#include <utility>

namespace qor {

TStringTokenizer::TStringTokenizer(std::string text, char delimiter)
    : text_(std::move(text)), delimiter_(delimiter) {}

std::uint8_t TStringTokenizer::CountTokens() const {
    // The count is an 8-bit value: 256 tokens read as 0.
    const auto delimiters = std::count(text_.begin(), text_.end(), delimiter_);
    return static_cast<std::uint8_t>(1 + delimiters);
}

std::string TStringTokenizer::GetToken(std::uint8_t index) const {
    if (CountTokens() < index)
        throw EAccessViolation("Invalid Token!");
    // An index equal to the count runs off the end and answers the last token.
    unsigned counter = 0;
    std::size_t tokenStart = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != delimiter_)
            continue;
        if (counter == index)
            return text_.substr(tokenStart, i - tokenStart);
        ++counter;
        tokenStart = i + 1;
    }
    return text_.substr(tokenStart);
}

} // namespace qor
