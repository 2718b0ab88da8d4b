/*
 * Pins down the text form of a font, four fields parted by slashes, by checking the encoder and
 * the decoder against fixed tables and then against each other. The decoder writes into a font the
 * caller passes in, so the table tests hand it one already filled with other values, which shows
 * the fields it overwrote. The failure table also fixes what that font holds after an exception.
 * Strike-out has no place in the text, and the expected fonts allow for that.
 */
#include "core/Errors.h"
#include "core/FontDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

// Every attribute differs from what any case below decodes, strike-out included.
TFont StartFont() {
    return MakeFont("Start", 77, fsStrikeOut | fsItalic, 0x123456);
}

// The style letters come out in the order B, I, U, and strike-out adds none. The colour is padded
// to six digits but not cut to them: 0x01000000 gives seven.
TEST(EncodeFontTest, WritesTheFourFields) {
    const struct {
        TFont font;
        std::string text;
    } cases[] = {
        {MakeFont("Arial", 12, fsBold | fsItalic, clRed), "Arial/12/BI/0000ff"},
        {MakeFont("Courier New", 10, 0, clWhite), "Courier New/10//ffffff"},
        {MakeFont("Arial", 12, fsBold | fsUnderline | fsStrikeOut, clBlue), "Arial/12/BU/ff0000"},
        {MakeFont("X", 8, fsUnderline | fsItalic | fsBold, clYellow), "X/8/BIU/00ffff"},
        {MakeFont("X", 8, 0, clSilver), "X/8//c0c0c0"},
        {MakeFont("X", -11, 0, 0x01000000), "X/-11//1000000"},
        {MakeFont("", 0, 0, clBlack), "/0//000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeFont(c.font), c.text);
}

// Style letters count in either case and in any order, and other letters are skipped, so 'S'
// yields no style. Fields after the fourth are ignored.
TEST(DecodeFontTest, ReadsFieldsAndClearsStrikeOut) {
    const struct {
        std::string text;
        TFont expected;
    } cases[] = {
        {"Arial/12/BI/0000ff", MakeFont("Arial", 12, fsBold | fsItalic, clRed)},
        {"X/8/ub/FF0000", MakeFont("X", 8, fsBold | fsUnderline, clBlue)},
        {"X/8/UB/ff0000", MakeFont("X", 8, fsBold | fsUnderline, clBlue)},
        {"X/8/xBxU/ff0000", MakeFont("X", 8, fsBold | fsUnderline, clBlue)},
        {"X/8/S/00ffff", MakeFont("X", 8, 0, clYellow)},
        {"Courier New/10//ffffff", MakeFont("Courier New", 10, 0, clWhite)},
        {"X/ -3/i/0/extra/fields", MakeFont("X", -3, fsItalic, clBlack)},
        // Three fields: the style field is read again as the colour, 'B' = 11.
        {"Arial/12/B", MakeFont("Arial", 12, fsBold, 0x0B)},
    };
    for (const auto& c : cases) {
        TFont font = StartFont();
        DecodeFont(font, c.text);
        EXPECT_EQ(font, c.expected) << c.text;
        EXPECT_FALSE(font.Has(fsStrikeOut)) << c.text;
    }
}

enum class Failure { Conversion, InvalidToken };

// Name, size, style and colour are stored one by one as they are read, with no rollback. In
// Arial/x/B/0000ff the size fails, so the new name stays while style and colour keep their start
// values, although their own fields are valid.
TEST(DecodeFontTest, StopsAtTheFirstBadFieldKeepingEarlierOnes) {
    const TFont start = StartFont();
    const struct {
        std::string text;
        Failure failure;
        TFont expected;
    } cases[] = {
        // Colour step reads 'BI' as hexadecimal.
        {"Arial/12/BI", Failure::Conversion, MakeFont("Arial", 12, fsBold | fsItalic, start.Color)},
        // Style step reads '12' (no letters, so no style); colour index 3 is out of range.
        {"Arial/12", Failure::InvalidToken, MakeFont("Arial", 12, 0, start.Color)},
        {"Arial/x/B/0000ff", Failure::Conversion,
         MakeFont("Arial", start.Size, start.Style, start.Color)},
        {"Arial/12/B/", Failure::Conversion, MakeFont("Arial", 12, fsBold, start.Color)},
        {"Arial/12/B/$ff", Failure::Conversion, MakeFont("Arial", 12, fsBold, start.Color)},
        // One field: read again as the size, then the style index is out of range.
        {"12", Failure::InvalidToken, MakeFont("12", 12, start.Style, start.Color)},
        {"Arial", Failure::Conversion, MakeFont("Arial", start.Size, start.Style, start.Color)},
        {"", Failure::Conversion, MakeFont("", start.Size, start.Style, start.Color)},
    };
    for (const auto& c : cases) {
        TFont font = start;
        if (c.failure == Failure::Conversion) {
            EXPECT_THROW(DecodeFont(font, c.text), EConvertError) << c.text;
        } else {
            // Written out by hand because EXPECT_THROW checks only the type, and the message
            // matters here too.
            try {
                DecodeFont(font, c.text);
                ADD_FAILURE() << c.text << " must fail";
            } catch (const EAccessViolation& e) {
                EXPECT_STREQ(e.what(), "Invalid Token!") << c.text;
            }
        }
        EXPECT_EQ(font, c.expected) << c.text;
    }
}

TEST(DecodeFontTest, ReadsBackWhatEncodeWrites) {
    for (TFontStyles style = 0; style < 16; ++style) {
        // The last two colours take eight digits, and 0xFFFFFFFF shows that the top bit survives.
        for (const TColor color : {clBlack, clRed, 0x00ABCDEFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            const TFont original = MakeFont("Times New Roman", 9 + int(style), style, color);
            TFont decoded;
            DecodeFont(decoded, EncodeFont(original));
            TFont expected = original;
            // The text drops strike-out, so half of the originals cannot come back unchanged.
            expected.Set(fsStrikeOut, false);
            EXPECT_EQ(decoded, expected) << EncodeFont(original);
            EXPECT_EQ(EncodeFont(decoded), EncodeFont(original));
        }
    }
}

} // namespace
} // namespace qor
