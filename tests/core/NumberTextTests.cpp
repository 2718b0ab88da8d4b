/*
 * Pins the conversions between numbers or colours and text, which must give the same result
 * whatever locale the process runs in. A parameterised fixture installs a comma locale before a
 * test and restores the classic one after it, so each table of cases runs under both. Failing
 * input is checked by its exact error message, through a helper that turns the exception into a
 * string.
 */
#include "core/Errors.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <iostream>
#include <locale>
#include <string>

namespace qor {
namespace {

// A C++ locale whose numbers use the comma, as a German desktop would.
class CommaNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a conversion that went through a stream in this locale would write
    // 1234567 as 1.234.567 and fail the comparisons.
    std::string do_grouping() const override { return "\3"; }
};

enum class LocaleMode { Classic, Comma };

// Every number test runs twice: once in the classic locale and once with a
// comma-decimal locale installed globally (C++ and, where installed, C).
class NumberTextTest : public ::testing::TestWithParam<LocaleMode> {
protected:
    void SetUp() override {
        if (GetParam() != LocaleMode::Comma)
            return;
        // The locale takes ownership of the facet and deletes it with its last reference, so there
        // is no delete here.
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
        // setlocale returns null and changes nothing when a name is not installed, hence the
        // second spelling. Without either, the test still runs with the C++ locale alone.
        const bool cLocaleSet = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                                std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
        // Static, so the note is printed once per process and not before every test.
        static bool noted = false;
        if (!cLocaleSet && !noted) {
            noted = true;
            std::cout << "[ note     ] de_DE locale not installed; only the C++ locale "
                         "uses the comma\n";
        }
    }
    // Both locales are global to the process, so without this reset the tests that follow would
    // run with the comma. GoogleTest calls it after a failed test as well.
    void TearDown() override {
        if (GetParam() != LocaleMode::Comma)
            return;
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextTest,
                         ::testing::Values(LocaleMode::Classic, LocaleMode::Comma),
                         [](const auto& info) {
                             return info.param == LocaleMode::Classic ? "Classic" : "Comma";
                         });

// Only EConvertError is caught; another exception type escapes and fails the test. The fallback
// text matches none of the expected messages, so a conversion that wrongly succeeds shows up as a
// mismatch.
template <typename F> std::string ConvertErrorOf(F&& convert) {
    try {
        convert();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST_P(NumberTextTest, RoundToDigitsHalvesToEven) {
    // Ties go to the even neighbour: 4.375 is 437.5 hundredths and becomes 4.38, while 4.125 is
    // 412.5 and becomes 4.12. The float 0.005f lies just below 0.005, so it is no tie and rounds
    // to 0.
    const struct {
        int n;
        float x;
        double expected;
    } cases[] = {
        {2, 4.1f, 4.1},  {2, 4.375f, 4.38}, {2, 4.125f, 4.12}, {2, 12.34f, 12.34},
        {0, 2.5f, 2.0},  {0, 3.5f, 4.0},    {0, -2.5f, -2.0},  {0, -3.5f, -4.0},
        {1, 0.25f, 0.2}, {1, 0.75f, 0.8},   {2, -1.5f, -1.5},  {3, 0.1f, 0.1},
        {2, 0.0f, 0.0},  {0, 1e9f, 1e9},    {2, 0.005f, 0.0},  {4, 1.5f, 1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToDigits(std::uint8_t(c.n), c.x), c.expected) << c.n << " " << c.x;

    // Beyond the 64-bit integer range the value stays itself instead of overflowing.
    EXPECT_DOUBLE_EQ(RoundToDigits(2, FLT_MAX), double(FLT_MAX));
    EXPECT_DOUBLE_EQ(RoundToDigits(2, -FLT_MAX), -double(FLT_MAX));
}

TEST_P(NumberTextTest, FloatToCommaStrIsGeneralWithoutExponent) {
    // At most 15 significant digits are kept: 4.1f widened to double shows its float error as
    // 4,09999990463257, and 123456789012345678 ends in zeros. Negative zero loses its sign.
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {4, "4"},
        {1.5, "1,5"},
        {-2.5, "-2,5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0,1"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {double(4.1f), "4,09999990463257"},
        {1234567.125, "1234567,125"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {1e-10, "0,0000000001"},
        {-0.000123, "-0,000123"},
        {999999999999999.9, "1000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToCommaStr(c.value), c.text) << c.text;
}

TEST_P(NumberTextTest, VersionToStrExamples) {
    // The results are at most three characters long, cut without regard to the comma, so 12.34
    // gives "12,". Rounding to two decimals comes before the cut: 4.996 becomes 5 and then "5,0",
    // while 4.375 becomes 4,38 and then "4,3".
    const struct {
        float value;
        std::string text;
    } cases[] = {
        {4.f, "4,0"},    {4.5f, "4,5"},  {4.1f, "4,1"},   {4.25f, "4,2"},
        {4.375f, "4,3"}, {0.f, "0,0"},   {10.f, "10"},    {10.5f, "10,"},
        {12.34f, "12,"}, {-1.5f, "-1,"}, {-4.f, "-4"},    {4.004f, "4,0"},
        {4.996f, "5,0"}, {123.f, "123"}, {1000.f, "100"}, {0.05f, "0,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionToStr(c.value), c.text) << c.value;

    // Every value with one decimal from 0 to 9,9 comes back as written.
    for (int tenths = 0; tenths < 100; ++tenths) {
        const std::string written =
            std::string(1, char('0' + tenths / 10)) + "," + char('0' + tenths % 10);
        EXPECT_EQ(VersionToStr(float(tenths) / 10.0f), written);
        // Compared as float because a value such as 0.1 differs between float and double.
        EXPECT_EQ(float(StrToFloatComma(written)), float(tenths) / 10.0f) << written;
    }
}

TEST_P(NumberTextTest, StrToFloatCommaReadsTheDecimalComma) {
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"4,0", 4.0},   {"4", 4.0},     {" -1,5 ", -1.5}, {"+2,25", 2.25},
        {",5", 0.5},    {"5,", 5.0},    {"0,1", 0.1},     {"007,50", 7.5},
        {"1,5E2", 150}, {"25e-1", 2.5}, {"-0", 0.0},      {"1e-400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloatComma(c.text), c.value) << c.text;

    // A point is refused even as a thousands separator. Overflow as in 1e400 is an error, whereas
    // the underflow of 1e-400 above reads as 0.
    for (const std::string bad :
         {"1.5", "", " ", "abc", "4,0x", ",", "-", "+,", "1,2,3", "1 2", "4;0", "1e", "1,5E+",
          "1.000,5", "--1", "1e400", "-1,5e999999999999"})
        EXPECT_EQ(ConvertErrorOf([&] { StrToFloatComma(bad); }),
                  "'" + bad + "' is not a valid floating point value");
}

TEST_P(NumberTextTest, StrToIntReadsDecimalIntegers) {
    // Blanks are allowed in front but not behind, unlike in StrToFloatComma. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"12", 12},
        {"  7", 7},
        {"-3", -3},
        {"+5", 5},
        {"0010", 10},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        EXPECT_EQ(StrToInt64(c.text), c.value) << c.text;
        EXPECT_EQ(StrToIntDef(c.text, 99), c.value) << c.text;
    }

    for (const std::string bad : {"", " ", "12 ", "1,0", "1.0", "x", "- 1", "0x10", "$10",
                                  "2147483648", "-2147483649", "1 000"}) {
        EXPECT_EQ(ConvertErrorOf([&] { StrToInt(bad); }),
                  "'" + bad + "' is not a valid integer value");
        // No valid case above has the value 99, so getting it back can only mean the default was
        // used.
        EXPECT_EQ(StrToIntDef(bad, 99), 99) << bad;
    }

    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
}

TEST_P(NumberTextTest, HexColoursBothWays) {
    // The lowest byte is red, so "0000ff" is clRed and "FF0000" is clBlue. Leading zeros do not
    // count towards the 32-bit limit: "000000000ff" is fine, while "1ffffffff" below is too large.
    const struct {
        std::string text;
        TColor color;
    } cases[] = {
        {"0000ff", clRed},        {"FF0000", clBlue},     {"c0C0c0", clSilver},   {"B", 0x0B},
        {"ffffffff", 0xFFFFFFFF}, {"000000000ff", clRed}, {"1000000", 0x1000000}, {"0", clBlack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToColor(c.text), c.color) << c.text;

    for (const std::string bad : {"", "g", "1ffffffff", " ff", "ff ", "$ff", "-1", "0x1"})
        EXPECT_EQ(ConvertErrorOf([&] { HexToColor(bad); }),
                  "'$" + bad + "' is not a valid integer value");

    EXPECT_EQ(ColorToHex(clRed, false), "0000ff");
    EXPECT_EQ(ColorToHex(clSilver, true), "C0C0C0");
    EXPECT_EQ(ColorToHex(0xABCDEF, false), "abcdef");
    EXPECT_EQ(ColorToHex(clBlack, false), "000000");
    // Six digits is a minimum width, not a limit; larger values keep all their digits.
    EXPECT_EQ(ColorToHex(0x1000000, false), "1000000");
    EXPECT_EQ(ColorToHex(0xFFFFFFFF, true), "FFFFFFFF");
    // The lowest bit of the colour picks the letter case, so 0x00123ABC, being even, makes the
    // trip in lower case.
    for (const TColor color : {clBlack, clYellow, 0x00123ABCu, 0xFEDCBA98u})
        EXPECT_EQ(HexToColor(ColorToHex(color, color & 1)), color);
}

} // namespace
} // namespace qor
