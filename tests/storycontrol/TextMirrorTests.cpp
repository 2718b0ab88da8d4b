// The byte mirror of the Qt document against a plain string edited the same way:
// its text, the closing CR LF it adds, and where each block starts.
#include "storycontrol/TextMirror.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

// What the mirror must hold for the raw text `raw`.
void ExpectMirrors(const TTextMirror& mirror, const std::string& raw, const std::string& where) {
    const bool tail = !raw.empty() && raw.back() != '\n';
    ASSERT_EQ(mirror.View().substr(0, mirror.Size()), tail ? raw + "\r\n" : raw) << where;
    ASSERT_EQ(mirror.RawSize(), raw.size()) << where;
    std::vector<std::size_t> starts{0};
    for (std::size_t x = 0; x < raw.size(); ++x)
        if (raw[x] == '\n')
            starts.push_back(x + 1);
    ASSERT_EQ(mirror.BlockCount(), starts.size()) << where;
    for (std::size_t b = 0; b < starts.size(); ++b) {
        ASSERT_EQ(mirror.BlockStart(b), starts[b]) << where << " block " << b;
        ASSERT_EQ(mirror.BlockOf(starts[b]), b) << where << " block " << b;
        const std::size_t end = b + 1 < starts.size() ? starts[b + 1] - 2 : raw.size();
        ASSERT_EQ(mirror.BlockLength(b), end - starts[b]) << where << " block " << b;
        if (b + 1 < starts.size()) {
            ASSERT_EQ(mirror.BlockOf(starts[b + 1] - 1), b) << where << " the LF of " << b;
        }
    }
    ASSERT_EQ(mirror.LineCount(), tail ? starts.size() : starts.size() - 1) << where;
}

// Every break is CR LF: edits start and end outside one, and add whole ones.
TEST(TextMirror, RandomEditsMatchAString) {
    std::mt19937 random(1150);
    TTextMirror mirror;
    std::string raw = "first line\r\nsecond\r\n\r\nlast";
    mirror.Reset(raw);
    ExpectMirrors(mirror, raw, "reset");
    const std::vector<std::string> pieces{"x", "ab", "\r\n", "q\r\nr", "\r\n\r\n", ""};
    const auto splitsBreak = [&](std::size_t at) {
        return at > 0 && at < raw.size() && raw[at - 1] == '\r';
    };
    for (int round = 0; round < 1500; ++round) {
        std::size_t at = random() % (raw.size() + 1);
        std::size_t end = std::min(raw.size(), at + random() % 6);
        if (splitsBreak(at))
            --at;
        if (splitsBreak(end))
            ++end;
        const std::string& added = pieces[random() % pieces.size()];
        mirror.Replace(at, end - at, added);
        raw.replace(at, end - at, added);
        ExpectMirrors(mirror, raw, "round " + std::to_string(round));
        if (round % 100 == 0) {
            ASSERT_EQ(mirror.Text(), mirror.View().substr(0, mirror.Size()));
        }
    }
    for (std::size_t line = 0; line < mirror.LineCount(); ++line)
        EXPECT_EQ(mirror.Line(line), raw.substr(mirror.BlockStart(line), mirror.BlockLength(line)));
}

} // namespace
} // namespace qor
