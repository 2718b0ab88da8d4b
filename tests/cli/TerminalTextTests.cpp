/*
 * Checks how TerminalText makes control bytes visible.
 */
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

// Bytes below 0x20 other than the tab become a backslash, x and two lower-case digits; 0x7F and
// UTF-8 bytes pass unchanged.
TEST(TerminalTextTest, EscapesControlBytesButTheTab) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain \xC3\xB6 text", "plain \xC3\xB6 text"},
        {"\x1B[2J\x1B]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there", "tab\there"},
        {"\r\n\x1F\x20\x7F", "\\x0d\\x0a\\x1f \x7F"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalText(c.text), c.shown);
}

} // namespace
} // namespace qor
