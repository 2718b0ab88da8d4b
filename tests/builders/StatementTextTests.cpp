// The statement texts as bytes, without any window.
#include "builders/ImageStatement.h"
#include "builders/SelectStatement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

// Kept apart from the text that follows it, because a hex escape takes in any hex digits after it.
// As a std::string it also lets the literals be joined with +.
const std::string Sect = "\xA7";

// An empty text is no number, and neither is one with a sign, a blank or a decimal point. The last
// case is the byte 0xB2, the superscript two in Latin-1, which is negative where char is signed
// and must still be refused.
TEST(ImageStatementText, IsNumberTakesDigitsOnly) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {{"0", true},    {"00100", true}, {"12345", true}, {"", false},
                          {"12a", false}, {"a", false},    {"1 2", false},  {"-5", false},
                          {"+5", false},  {" 5", false},   {"1.5", false},  {"\xB2", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
}

// Both calls pass clRed; the flag before it alone decides whether the colour suffix appears. The
// two positions go in as text and come out unchanged between the square brackets.
TEST(ImageStatementText, WorkedExampleWithAndWithoutTransparency) {
    const std::string path = "C:\\Pictures\\door.bmp";
    EXPECT_EQ(CheckImageStatement(true, path, "120", "45", false, clRed).Text,
              Sect + "IMAGE <C:\\Pictures\\door.bmp> [120/45]");
    EXPECT_EQ(CheckImageStatement(true, path, "120", "45", true, clRed).Text,
              Sect + "IMAGE <C:\\Pictures\\door.bmp> [120/45] $0000FF");
}

// Red 0xAB, green 0xCD and blue 0xEF give "EFCDAB", so the bytes run blue, green, red. Black shows
// that zeros are padded to six digits. The suffix brings its own leading blank and can follow the
// closing bracket directly.
TEST(ImageStatementText, TransparentColourIsSixUpperCaseDigitsBlueFirst) {
    EXPECT_EQ(TransparentSuffix(MakeColor(255, 0, 0)), " $0000FF");
    EXPECT_EQ(TransparentSuffix(MakeColor(0, 255, 0)), " $00FF00");
    EXPECT_EQ(TransparentSuffix(MakeColor(0, 0, 255)), " $FF0000");
    EXPECT_EQ(TransparentSuffix(clBlack), " $000000");
    EXPECT_EQ(TransparentSuffix(MakeColor(0xAB, 0xCD, 0xEF)), " $EFCDAB");
}

// The first call has two faults, a missing file and the position "abc", and the message is about
// the file. Text holds either the statement or the error message, so a caller has to look at Valid
// before using it as a statement.
TEST(ImageStatementText, FileIsCheckedBeforePosition) {
    const TImageCheck missing = CheckImageStatement(false, "x.bmp", "abc", "1", false, 0);
    EXPECT_FALSE(missing.Valid);
    EXPECT_EQ(missing.Text, "Image-File doesn't exists!");
    const TImageCheck badY = CheckImageStatement(true, "x.bmp", "1", "", false, 0);
    EXPECT_FALSE(badY.Valid);
    EXPECT_EQ(badY.Text, "Position is invalid (Numbers expected)!");
}

// Returns a unique_ptr because the list takes ownership of what is added. The type decides how
// target is read: a marker index for a Link, a command number for a ScriptCommand, and nothing for
// a Terminator.
std::unique_ptr<TSwitchConfig> Option(std::string description, int type, int target, int key,
                                      std::string file = {}) {
    auto option = std::make_unique<TSwitchConfig>();
    option->Description = std::move(description);
    option->OptionType = type;
    option->TargetIndex = target;
    option->KeyIndex = key;
    option->FileName = std::move(file);
    return option;
}

TEST(SelectStatementText, WorkedExample) {
    const std::vector<std::string> markers = {"Forest", "Cave"};
    TArrayList<TSwitchConfig> options;
    // 'N' is 78, so the key index is 14, the letter's place in the alphabet, and the formatter
    // turns it back into "#N". Target 1 picks the second marker, "Cave".
    options.Add(Option("Go north", TSwitchConfig::Link, 1, 'N' - 64));
    options.Add(Option("Read the letter", TSwitchConfig::ScriptCommand, TSwitchConfig::OpenCommand,
                       'L' - 64, "C:\\Stories\\letter.qor"));
    options.Add(
        Option("Close the book", TSwitchConfig::ScriptCommand, TSwitchConfig::CloseCommand, 0));
    options.Add(Option("Back", TSwitchConfig::Terminator, -1, 'B' - 64));

    std::vector<std::string> lines;
    AppendSelectLines("What will you do?", options, markers, lines);
    EXPECT_EQ(JoinWithLineBreaks(lines),
              Sect + "SELECT What will you do?\r\n" +                                       //
                  Sect + "POS Go north ?= Cave #N\r\n" +                                    //
                  Sect + "POS Read the letter ?= %%OPEN <C:\\Stories\\letter.qor> #L\r\n" + //
                  Sect + "POS Close the book ?= %%CLOSE\r\n" +                              //
                  Sect + "POS Back ?= . #B\r\n" +                                           //
                  Sect + "&\r\n");
}

TEST(SelectStatementText, OptionLines) {
    const std::vector<std::string> markers = {"Forest"};
    struct Case {
        TSwitchConfig option;
        std::string line;
    };
    auto make = [](std::string description, int type, int target, int key, std::string file) {
        TSwitchConfig option;
        option.Description = std::move(description);
        option.OptionType = type;
        option.TargetIndex = target;
        option.KeyIndex = key;
        option.FileName = std::move(file);
        return option;
    };
    // Key 26 becomes "#Z", while 0 and -1 both give no key mark. The file name is used by the OPEN
    // command but ignored by command 2, which prints %%END. Command -1 leaves nothing after "?= ",
    // and the trailing blank stays. A Terminator ignores its target, here 99.
    const Case cases[] = {
        {make("", TSwitchConfig::Link, 0, 0, ""), Sect + "POS  ?= Forest"},
        {make("Go", TSwitchConfig::Link, 0, 26, ""), Sect + "POS Go ?= Forest #Z"},
        {make("Go", TSwitchConfig::Link, 0, -1, ""), Sect + "POS Go ?= Forest"},
        {make("Go", TSwitchConfig::ScriptCommand, 0, 0, ""), Sect + "POS Go ?= %%OPEN <>"},
        {make("Go", TSwitchConfig::ScriptCommand, 2, 1, "x"), Sect + "POS Go ?= %%END #A"},
        {make("Go", TSwitchConfig::ScriptCommand, -1, 3, ""), Sect + "POS Go ?=  #C"},
        {make("Go", TSwitchConfig::ScriptCommand, -1, 0, ""), Sect + "POS Go ?= "},
        {make("Go", TSwitchConfig::Terminator, 99, 0, ""), Sect + "POS Go ?= ."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSelectOption(c.option, markers), c.line) << c.line;
}

TEST(SelectStatementText, EmptyPromptKeepsTheBlankAndNoOptionsGiveTwoLines) {
    std::vector<std::string> lines;
    AppendSelectLines("", TArrayList<TSwitchConfig>(), {}, lines);
    EXPECT_EQ(JoinWithLineBreaks(lines), Sect + "SELECT \r\n" + Sect + "&\r\n");
}

// Lines are appended one by one, so the exception at the second option leaves the SELECT line and
// the first option behind, without the closing "&" line. A caller that catches the error must not
// use these lines as a whole statement.
TEST(SelectStatementText, LinkToNoMarkerStopsAtThatOption) {
    const std::vector<std::string> markers = {"Forest", "Cave"};
    TArrayList<TSwitchConfig> options;
    options.Add(Option("Back", TSwitchConfig::Terminator, 0, 0));
    options.Add(Option("Lost", TSwitchConfig::Link, 5, 0));
    options.Add(Option("Never", TSwitchConfig::Terminator, 0, 0));

    std::vector<std::string> lines;
    try {
        AppendSelectLines("Where?", options, markers, lines);
        FAIL() << "a link to no marker was formatted";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (5)");
        EXPECT_EQ(error.Index(), 5);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{Sect + "SELECT Where?", Sect + "POS Back ?= ."}));
    EXPECT_EQ(options.Count(), 3);

    options.Get(1)->TargetIndex = -1; // a link updated while no marker was selected
    EXPECT_THROW(FormatSelectOption(*options.Get(1), markers), EListError);
}

} // namespace
} // namespace qor
