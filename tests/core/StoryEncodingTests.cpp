// Telling a story saved as UTF-8 from a Windows-1252 one, and converting it.
#include "core/StoryEncoding.h"
#include "core/Windows1252Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

TEST(StoryEncoding, LooksLikeUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"pure ASCII", "QOR 4,0\r\n<DATA>\r\n", false},
        {"Windows-1252 section sign and umlaut", "\xA7SELECT H\xF6hle?\r\n", false},
        {"Windows-1252 capital before a symbol, then a lower-case umlaut", "\xC3\xA9 und \xFC",
         false},
        {"UTF-8 section sign", "\xC2\xA7SELECT Go?\r\n", true},
        {"UTF-8 umlaut", "H\xC3\xB6hle", true},
        {"three-byte euro sign", "5 \xE2\x82\xAC", true},
        {"four-byte character", "\xF0\x9F\x98\x80", true},
        {"byte-order mark before ASCII", "\xEF\xBB\xBFQOR 4,0\r\n", true},
        {"decodes to a C1 control (A circumflex and a curly quote in Windows-1252)",
         "\xC2\x93quote", false},
        {"highest C1 control", "ok \xC2\x9F", false},
        {"first character past the C1 controls", "\xC2\xA0", true},
        {"overlong two-byte slash", "\xC0\xAF", false},
        {"overlong three-byte form", "\xE0\x80\xAF", false},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"sequence cut short at the end", "ok \xC3", false},
        {"sequence cut short by ASCII", "\xE2\x82x", false},
        {"stray continuation byte after valid UTF-8", "\xC3\xB6\xA7", false},
        {"valid UTF-8 then a Windows-1252 umlaut", "\xC3\xB6 \xFC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUtf8(c.bytes), c.utf8) << c.what;
}

TEST(StoryEncoding, Utf8ToWindows1252) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string bytes;
        std::vector<std::string> unstorable;
    };
    const Case cases[] = {
        {"empty", "", "", {}},
        {"line breaks of every kind stay", "a\r\nb\nc\rd\r\n", "a\r\nb\nc\rd\r\n", {}},
        {"section sign and umlauts",
         "\xC2\xA7POS H\xC3\xB6hle \xC3\x9F",
         "\xA7POS H\xF6hle \xDF",
         {}},
        {"characters of the 0x80 to 0x9F block",
         "\xE2\x82\xAC \xE2\x80\x9Ehi\xE2\x80\x9C \xC5\xB8",
         "\x80 \x84hi\x93 \x9F",
         {}},
        {"an undefined byte's stand-in comes back as that byte",
         "\xC2\x81\xC2\x9D",
         "\x81\x9D",
         {}},
        {"byte-order mark dropped", "\xEF\xBB\xBFQOR 4,0\r\n", "QOR 4,0\r\n", {}},
        {"byte-order mark later on is a character like any other",
         "a\xEF\xBB\xBF",
         "a?",
         {"\xEF\xBB\xBF"}},
        {"unstorable characters each once, in order of first appearance",
         "\xE2\x86\x92 x \xE2\x9C\x93 \xE2\x86\x92 \xF0\x9F\x98\x80",
         "? x ? ? ?",
         {"\xE2\x86\x92", "\xE2\x9C\x93", "\xF0\x9F\x98\x80"}},
        {"a C1 control Windows-1252 has no byte for", "\xC2\x80", "?", {"\xC2\x80"}},
    };
    for (const Case& c : cases) {
        const std::optional<TWindows1252Conversion> converted = Utf8ToWindows1252(c.utf8);
        ASSERT_TRUE(converted) << c.what;
        EXPECT_EQ(converted->Bytes, c.bytes) << c.what;
        EXPECT_EQ(converted->Unstorable, c.unstorable) << c.what;
    }

    for (const std::string invalid : {"\xC0\xAF", "\xED\xA0\x80", "ok \xC3", "\xA7SELECT", "\xFF"})
        EXPECT_FALSE(Utf8ToWindows1252(invalid)) << invalid;
}

// Every Windows-1252 byte survives the way to UTF-8 and back.
TEST(StoryEncoding, EveryByteComesBackThroughUtf8) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::optional<TWindows1252Conversion> back = Utf8ToWindows1252(Windows1252ToUtf8(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes, all);
    EXPECT_TRUE(back->Unstorable.empty());
}

} // namespace
} // namespace qor
