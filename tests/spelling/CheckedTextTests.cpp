// Which bytes of a story the spelling looks at, category by category.
#include "SpellingTestStory.h"
#include "spelling/CheckedText.h"
#include "spelling/StorySpelling.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// One body line, and under it '^' for every byte checked, ' ' for every other;
// "" when none is.
struct TCheckedCase {
    const char* Name;
    std::string Line;
    std::string Checked;
};

// Categories are worked out from the whole text even when one line is asked for, because speech
// opened on an earlier line can reach into it. The mask is indexed from begin, so the stretches
// must stay within begin and end.
std::string CheckedMask(const std::string& text, std::size_t begin, std::size_t end) {
    const TCategoryRuns categories = StoryCategories(text);
    std::vector<TByteRange> stretches;
    AppendCheckedStretches(text, begin, end, BodyStart(text), categories, stretches);
    std::string mask(end - begin, ' ');
    for (const auto& [from, to] : stretches)
        for (std::size_t i = from; i < to; ++i)
            mask[i - begin] = '^';
    return mask;
}

// Each mask counts bytes, and the section sign is one byte here. In the user-font case the tag and
// its digit take three blanks, "Big" three marks, the closing tag two blanks and " end" four
// marks.
const TCheckedCase Cases[] = {
    {"narrative", "He walked home", "^^^^^^^^^^^^^^"},
    {"speech", "\"Hi,\" he said", "^^^^^^^^^^^^^"},
    {"comment", "a (softly) b", "^^^^^^^^^^^^"},
    {"remark", "// note this", "^^^^^^^^^^^^"},
    {"marker", "$$Forest", ""},
    {"keyword inside narrative", "go <END> now", "^^^     ^^^^"},
    {"link keyword", "then ?= there", "^^^^^  ^^^^^^"},
    {"user-font span: tag and digits are not, its text is", "\xA7$1Big\xA7% end", "   ^^^  ^^^^"},
    {"user-font tag without digits", "\xA7$plain\xA7%.", "  ^^^^^  ^"},
    {"SELECT statement", "\xA7SELECT What now?", ""},
    {"POS statement", "\xA7POS Go home ?= Forest #N", ""},
    {"IMAGE statement", "\xA7IMAGE <C:\\door.bmp> [1/2]", ""},
    {"TITLE statement", "\xA7TITLE Big words", ""},
    {"end of a statement", "\xA7&", ""},
    {"indented statement", "  \xA7POS Go ?= A", ""},
    {"statement word later in a line", "say \xA7POS now", "^^^^    ^^^^"},
};

TEST(CheckedText, EachCategoryOfTheBody) {
    for (const TCheckedCase& c : Cases) {
        const std::string text = Story("First line\r\n" + c.Line + "\r\n");
        // The 12 skips "First line" and its CR LF, which puts the case on the second body line.
        const std::size_t begin = text.find("First line\r\n") + 12;
        // An empty mask stands for a blank one as long as the line, since CheckedMask returns one
        // character per byte.
        const std::string expected =
            c.Checked.empty() ? std::string(c.Line.size(), ' ') : c.Checked;
        EXPECT_EQ(CheckedMask(text, begin, begin + c.Line.size()), expected) << c.Name;
    }
}

TEST(CheckedText, NothingOfTheHeaderNorTheBodyTagLine) {
    const std::string text = Story("Story text\r\n");
    const std::size_t bodyLine = text.find("<BODY>");
    // The bound includes the tag line itself, so the last round checks "<BODY>". Each step goes to
    // the CR and then two bytes on, past the LF.
    for (std::size_t line = 0; line <= bodyLine;) {
        const std::size_t end = text.find('\r', line);
        EXPECT_EQ(CheckedMask(text, line, end), std::string(end - line, ' '))
            << text.substr(line, end - line);
        line = end + 2;
    }
    // The body starts right behind the six characters of the tag, at its CR, not at the next line.
    EXPECT_EQ(BodyStart(text), bodyLine + 6);
}

TEST(CheckedText, TextWithoutBodyTagIsAllBody) {
    const std::string text = "plain words\r\n$$Mark\r\n";
    EXPECT_EQ(BodyStart(text), 0u);
    EXPECT_EQ(CheckedMask(text, 0, 11), std::string(11, '^'));
    // "plain words" fills offsets 0 to 11 and its line break two more, so the marker line runs
    // from 13 to 19. Markers stay unchecked even without a body tag.
    EXPECT_EQ(CheckedMask(text, 13, 19), std::string(6, ' '));
}

TEST(CheckedText, SpeechRunningOverLinesStaysChecked) {
    const std::string text = Story("He said \"one\r\n\xA7POS two\" three\r\n");
    const std::size_t second = text.find("\xA7POS");
    // A line opening with a statement keyword inside open speech is still a
    // statement line: the keyword pass colours it as one.
    EXPECT_EQ(CheckedMask(text, second, second + 15), std::string(15, ' '));
    // The line that opens the speech is still checked up to its end, the 12 bytes before the CR.
    const std::size_t first = text.find("He said");
    EXPECT_EQ(CheckedMask(text, first, first + 12), std::string(12, '^'));
}

} // namespace
} // namespace qor::test
