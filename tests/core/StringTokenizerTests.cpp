#include "core/Errors.h"
#include "core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

struct TokenCase {
    std::string text;
    char delimiter;
    int count;
    std::vector<std::string> tokens; // by index; the index `count` is checked separately
};

class StringTokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(StringTokenizerTest, CountsAndReadsEveryToken) {
    const TokenCase& c = GetParam();
    const TStringTokenizer tokenizer(c.text, c.delimiter);
    ASSERT_EQ(tokenizer.CountTokens(), c.count);
    for (std::size_t i = 0; i < c.tokens.size(); ++i)
        EXPECT_EQ(tokenizer.GetToken(std::uint8_t(i)), c.tokens[i]) << "index " << i;
    // The index equal to the count answers the last token again.
    EXPECT_EQ(tokenizer.GetToken(std::uint8_t(c.count)), c.tokens.back());
    // One above fails, and the tokenizer still answers afterwards.
    try {
        tokenizer.GetToken(std::uint8_t(c.count + 1));
        FAIL() << "index above the count must fail";
    } catch (const EAccessViolation& e) {
        EXPECT_STREQ(e.what(), "Invalid Token!");
    }
    EXPECT_EQ(tokenizer.GetToken(0), c.tokens.front());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringTokenizerTest,
    ::testing::Values(TokenCase{"Arial/12/BI/0000ff", '/', 4, {"Arial", "12", "BI", "0000ff"}},
                      TokenCase{"", '/', 1, {""}}, TokenCase{"a/", '/', 2, {"a", ""}},
                      TokenCase{"a//b", '/', 3, {"a", "", "b"}}, TokenCase{"/", '/', 2, {"", ""}},
                      TokenCase{"no delimiter", '/', 1, {"no delimiter"}},
                      TokenCase{"a,b/c", ',', 2, {"a", "b/c"}},
                      TokenCase{std::string("x\0y", 3), '\0', 2, {"x", "y"}}));

TEST(StringTokenizerWrap, CountIsTakenModulo256) {
    // 255 delimiters give 256 tokens, which the 8-bit count reads as 0: only
    // index 0 is allowed, and it answers the first token.
    const TStringTokenizer wrapped("first" + std::string(255, '/'), '/');
    EXPECT_EQ(wrapped.CountTokens(), 0);
    EXPECT_EQ(wrapped.GetToken(0), "first");
    EXPECT_THROW(wrapped.GetToken(1), EAccessViolation);

    const TStringTokenizer oneMore(std::string(256, '/') + "last", '/');
    EXPECT_EQ(oneMore.CountTokens(), 1);
    EXPECT_EQ(oneMore.GetToken(1), "");
}

TEST(IsDigitTest, OnlyDecimalDigits) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(IsDigit(char(c)), c >= '0' && c <= '9') << "byte " << c;
    EXPECT_FALSE(IsDigit('/'));
    EXPECT_FALSE(IsDigit(':'));
    EXPECT_FALSE(IsDigit('\xA7'));
}

} // namespace
} // namespace qor
