// What OK in the header dialogs refuses: values the header could not store or
// would not read back, each named in the message.
#include "tagdialogs/HeaderFieldChecks.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

struct CheckCase {
    QString text;
    // Otherwise a part that the message must contain, so a case can name just the code point or
    // the start of a sentence.
    QString said; // empty: accepted
};

TEST(HeaderFieldChecks, HeaderLineRefusesWhatCannotBeStoredOrReadBack) {
    // The refusals also fix how characters are named: a repeated one is listed once, and one
    // outside the 16-bit range, a surrogate pair in QString, counts as one character. The last
    // case breaks two rules, and the message must be about the character.
    const CheckCase cases[] = {
        {"Jane", ""},
        {"", ""},
        {"Tom <3", ""}, // "<" alone is no tag line
        {"a > b", ""},
        {QStringLiteral("Caf\u00e9 \u00a7 \u20ac"), ""}, // all in Windows-1252
        {"Jane <jane@example.org>", "The author cannot hold both \"<\" and \">\""},
        {"<END>", "both \"<\" and \">\""},
        {"two\nlines", "The author must stay on one line."},
        {QStringLiteral("\u2603 x \U0001F600 \u2603"),
         QStringLiteral("The author holds characters a story file cannot store: "
                        "\u2603 (U+2603), \U0001F600 (U+1F600).")},
        {QStringLiteral("\u0142<>"), "(U+0142)"}, // the characters come first
    };
    // An accepted text needs its own check for an empty message, since contains() with an empty
    // string is true for every message and would hide a refusal.
    for (const CheckCase& c : cases) {
        const QString problem = HeaderLineProblem("The author", c.text);
        if (c.said.isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << c.text.toStdString() << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.said))
                << c.text.toStdString() << ": " << problem.toStdString();
    }
}

TEST(HeaderFieldChecks, VersionMustBeANumberWithADecimalComma) {
    // Blanks around the number are allowed, but trailing letters and a decimal point are not.
    // "1e39" is well formed yet exceeds the largest float, about 3.4e38, so it gets a different
    // message.
    const CheckCase cases[] = {
        {"1,5", ""},
        {"-1,5", ""},
        {" 2,25 ", ""},
        {"4", ""},
        {"1.5", "The version '1.5' is not a number. Write it with a decimal comma"},
        {"", "'' is not a number"},
        {"1,5x", "'1,5x' is not a number"},
        {"1e39", "The version '1e39' is too large."},
    };
    for (const CheckCase& c : cases) {
        const QString problem = VersionProblem("The version", c.text);
        if (c.said.isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << c.text.toStdString() << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.said))
                << c.text.toStdString() << ": " << problem.toStdString();
    }
}

} // namespace
} // namespace qor::test
