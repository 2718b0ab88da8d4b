// The words of checked text.
#include "spelling/WordSplitter.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Runs the splitter over a text and cuts out the words at the byte ranges it appends, so the cases
// can be written as plain strings; the last test compares the ranges themselves.
std::vector<std::string> Words(const std::string& text) {
    std::vector<TByteRange> ranges;
    AppendWords(text, 0, text.size(), ranges);
    std::vector<std::string> words;
    for (const auto& [from, to] : ranges)
        words.push_back(text.substr(from, to - from));
    return words;
}

TEST(WordSplitter, SplitsAsAReaderWould) {
    using W = std::vector<std::string>;
    // A word touching a digit is dropped whole, and an apostrophe counts only between letters.
    // 0xD7, the multiplication sign, sits among the accented letters of the code page but
    // separates words. One literal is split because "\xA7b" would be read as a single hex escape.
    const std::pair<std::string, W> cases[] = {
        {"He walked, then ran.", {"He", "walked", "then", "ran"}},
        {"don't stop", {"don't", "stop"}},
        {"it\x92s fine", {"it\x92s", "fine"}},
        {"'quoted' words'", {"quoted", "words"}},
        {"2nd MP3 abc 42", {"abc"}},
        {"well-known", {"well", "known"}},
        {"caf\xE9 \x9Cuvre \xC6sir", {"caf\xE9", "\x9Cuvre", "\xC6sir"}},
        {"a\xA7"
         "b \xD7x",
         {"a", "b", "x"}},
        {"", {}},
        {"...", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Words(text), expected) << text;
}

TEST(WordSplitter, StaysInsideTheStretch) {
    const std::string text = "abc def ghi";
    std::vector<TByteRange> ranges;
    // The stretch cuts through two words: "abc" gives "bc" and "def" gives "de".
    AppendWords(text, 1, 6, ranges);
    EXPECT_EQ(ranges, (std::vector<TByteRange>{{1, 3}, {4, 6}}));
}

} // namespace
} // namespace qor::test
