#include "lsp/TextDocument.h"

#include <gtest/gtest.h>

namespace qor::lsp {
namespace {

// "a😀b§" in UTF-8: the face is one character, two UTF-16 units, four bytes.
const std::string Face = "\xF0\x9F\x98\x80";
const std::string Section = "\xC2\xA7";

TEST(TextPositions, ColumnsInEachEncoding) {
    const std::string line = "a" + Face + "b" + Section;
    struct TCase {
        TPositionEncoding Encoding;
        std::size_t ColumnOfB; // the column before "b"
        std::size_t ByteOfB;
    };
    for (const TCase& c :
         {TCase{TPositionEncoding::Utf8, 5, 5}, TCase{TPositionEncoding::Utf16, 3, 5},
          TCase{TPositionEncoding::Utf32, 2, 5}}) {
        EXPECT_EQ(ColumnOfCharacter(line, 2, c.Encoding), c.ColumnOfB);
        EXPECT_EQ(CharacterOfColumn(line, c.ColumnOfB, c.Encoding), 2u);
        EXPECT_EQ(ByteOfColumn(line, c.ColumnOfB, c.Encoding), c.ByteOfB);
        // Past the end: the end.
        EXPECT_EQ(ByteOfColumn(line, 99, c.Encoding), line.size());
    }
    // A column inside the face's two UTF-16 units does not split it.
    EXPECT_EQ(ByteOfColumn(line, 2, TPositionEncoding::Utf16), 1u);
}

TEST(TextDocument, KeepsWindows1252BesideTheClientText) {
    TTextDocument document("$$H\xC3\xB6hle\r\nsay \xE2\x82\xAC" + Face + "\nlast", 1);
    ASSERT_EQ(document.Lines().size(), 3u);
    EXPECT_EQ(document.Lines()[0].Bytes, "$$H\xF6hle");
    EXPECT_FALSE(document.Lines()[0].Unstorable);
    // The euro sign has a byte (0x80); the face has none and is marked, not dropped.
    EXPECT_EQ(document.Lines()[1].Bytes, "say \x80?");
    EXPECT_TRUE(document.Lines()[1].Unstorable);
    EXPECT_EQ(document.Lines()[1].Utf8, "say \xE2\x82\xAC" + Face);
    EXPECT_EQ(document.StoryText(), "$$H\xF6hle\r\nsay \x80?\r\nlast\r\n");
}

TEST(TextDocument, IncrementalChangesInUtf16) {
    struct TCase {
        const char* Name;
        TRange Range;
        std::string Text;
        std::string Expected; // lines joined by LF
    };
    const std::string start = "a" + Face + "b\nsecond\nthird";
    const TCase cases[] = {
        {"insert after the face", {{0, 3}, {0, 3}}, "X", "a" + Face + "Xb\nsecond\nthird"},
        {"replace the face", {{0, 1}, {0, 3}}, Section, "a" + Section + "b\nsecond\nthird"},
        {"join lines", {{0, 4}, {1, 0}}, "", "a" + Face + "bsecond\nthird"},
        {"split a line", {{1, 3}, {1, 3}}, "\r\n", "a" + Face + "b\nsec\nond\nthird"},
        {"many lines over two", {{1, 0}, {2, 5}}, "x\ny\nz", "a" + Face + "b\nx\ny\nz"},
        {"past the end appends", {{9, 0}, {9, 0}}, "!", "a" + Face + "b\nsecond\nthird!"},
        {"end before start", {{1, 2}, {1, 0}}, "", "a" + Face + "b\ncond\nthird"},
    };
    for (const TCase& c : cases) {
        TTextDocument document(start, 1);
        document.Apply(c.Range, c.Text, TPositionEncoding::Utf16);
        EXPECT_EQ(document.Utf8Text(), c.Expected) << c.Name;
        for (const TDocumentLine& line : document.Lines())
            EXPECT_EQ(line.Bytes, ConvertLine(line.Utf8).Bytes) << c.Name;
    }
    TTextDocument whole(start, 1);
    whole.Apply(std::nullopt, "new", TPositionEncoding::Utf16);
    EXPECT_EQ(whole.Utf8Text(), "new");
}

} // namespace
} // namespace qor::lsp
