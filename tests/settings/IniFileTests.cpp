// The settings file's INI layer: Windows private-profile reading rules, in-place
// writes that keep the rest of the file, and write-through to disk.
#include "core/Errors.h"
#include "core/FileIO.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

// The form of std::equal with both ends returns false for texts of unequal length. The casts
// matter for bytes such as 0xA7, since std::tolower is undefined for negative values.
bool SameText(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X in place, so it needs a writable string. On failure path_
        // stays empty, which is what isValid() reports.
        std::string pattern = (fs::temp_directory_path() / "qor-ini-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do. The check for an empty path skips the removal if no folder was made.
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class IniFileTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder path.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string PathOf(const char* name) const { return (folder_.path() / name).string(); }

    // A settings file holding `bytes`.
    std::string FileWith(const std::string& bytes) {
        // Each call writes the same file name, so a table test replaces the previous case's file.
        // An object opened earlier does not stand for the new content.
        const std::string path = PathOf("QOREditor.ini");
        WriteFileAtomically(path, bytes);
        return path;
    }

    TempFolder folder_;
};

// An expected "<default>" also means that the key must not exist, so no case may use that text as
// a real value.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected; // the default is "<default>"
};

TEST_F(IniFileTest, ReadsValuesByThePrivateProfileRules) {
    // Blanks are trimmed first, then at most one matching pair of quotes is removed: \" A title \"
    // keeps its inner blanks, and \"\"x\"\" becomes \"x\". A lookup stops at the first section of
    // that name, so with [D] A=1 and a second [D] B=3, asking for B gives the default.
    const std::vector<ReadCase> cases = {
        {"plain", "[Editor]\r\nUpdateMode=3\r\n", "Editor", "UpdateMode", "3"},
        {"section and key case", "[plain FONT]\r\nnAmE=Arial\r\n", "Plain Font", "Name", "Arial"},
        {"blanks trimmed", "  [  Plain Font  ]  \n  Name  =  Times New Roman \t\n", "Plain Font",
         "Name", "Times New Roman"},
        {"double quotes", "[D]\nTitle=\" A title \"\n", "D", "Title", " A title "},
        {"single quotes", "[D]\nTitle='x'\n", "D", "Title", "x"},
        {"one pair only", "[D]\nTitle=\"\"x\"\"\n", "D", "Title", "\"x\""},
        {"unmatched quotes stay", "[D]\nTitle=\"x'\n", "D", "Title", "\"x'"},
        {"lone quote stays", "[D]\nTitle=\"\n", "D", "Title", "\""},
        {"empty value", "[Plain Font]\r\nStyle=\r\n", "Plain Font", "Style", ""},
        {"value keeps later equals signs", "[D]\nA= b=c \n", "D", "A", "b=c"},
        {"missing key", "[D]\nA=1\n", "D", "B", "<default>"},
        {"missing section", "[D]\nA=1\n", "E", "A", "<default>"},
        {"empty file", "", "D", "A", "<default>"},
        {"repeated key: first wins", "[D]\nA=1\nA=2\n", "D", "A", "1"},
        {"repeated section: first wins", "[D]\nA=1\n[d]\nA=2\nB=3\n", "D", "A", "1"},
        {"keys of a repeated section are not merged", "[D]\nA=1\n[D]\nB=3\n", "D", "B",
         "<default>"},
        {"key before any section is ignored", "A=1\n[D]\nB=2\n", "D", "A", "<default>"},
        {"comment is no key", "[D]\n;A=1\n  ; B=2\n", "D", "A", "<default>"},
        {"line without equals sign is no key", "[D]\nA\nA=5\n", "D", "A", "5"},
        {"LF line ends", "[D]\nA=1\nB=2", "D", "B", "2"},
        {"CR line ends", "[D]\rA=1\rB=2\r", "D", "B", "2"},
        {"mixed line ends", "[D]\r\nA=1\rB=2\nC=3", "D", "C", "3"},
        {"bytes 0x80-0xFF", "[D]\nAuthor=J\xF6rg \xA7\xFF\n", "D", "Author", "J\xF6rg \xA7\xFF"},
        {"no case folding beyond ASCII", "[D]\n\xC4=1\n", "D", "\xE4", "<default>"},
        {"text after the closing bracket", "[D] ; the defaults\nA=1\n", "D", "A", "1"},
    };
    for (const auto& c : cases) {
        const TIniFile ini(FileWith(c.file));
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.name;
        // An empty value still exists: \"Style=\" reads as an empty text, not as the default.
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.expected != "<default>") << c.name;
    }
}

TEST(IniTextToInt, ReadsDecimalAndHexOrFallsBack) {
    // Blanks may lead but not follow, so \"  42\" is 42 while \"12 \" falls back. A sign may stand
    // before hex: \"-$10\" is -16. Decimals must fit an int, so 2147483648, one past the largest,
    // falls back. The smallest int is written as a subtraction because 2147483648 is itself no int
    // literal.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"3", 3},
        {"+12", 12},
        {"-12", -12},
        {"  42", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999999", -1},
        {"$1F", 31},
        {"0x1f", 31},
        {"0XFF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$100000000", -1},
        {"", -1},
        {"-", -1},
        {"$", -1},
        {"0x", -1},
        {"1.5", -1},
        {"1,0", -1},
        {"12 ", -1},
        {"abc", -1},
        {"1f", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniTextToInt(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST_F(IniFileTest, ReadsIntegersAndBooleansWithTheirDefaults) {
    const TIniFile ini(FileWith("[Editor]\r\nUpdateMode=3\r\nInsertMode=x\r\nPlainText=2\r\n"
                                "Off=0\r\nQuoted=\"7\"\r\n"));
    EXPECT_EQ(ini.ReadInteger("Editor", "UpdateMode", 0), 3);
    // A value that is there but is no number gives the caller's default, just as a missing key
    // does.
    EXPECT_EQ(ini.ReadInteger("Editor", "InsertMode", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Editor", "Missing", 9), 9);
    // The quotes are removed before the text is turned into a number.
    EXPECT_EQ(ini.ReadInteger("Editor", "Quoted", 0), 7);
    // Any number other than 0 counts as true, here 2.
    EXPECT_TRUE(ini.ReadBool("Editor", "PlainText", false));
    EXPECT_FALSE(ini.ReadBool("Editor", "Off", true));
    // The same unreadable value is asked for with both defaults, which shows that the result is
    // the default and not a fixed answer.
    EXPECT_TRUE(ini.ReadBool("Editor", "InsertMode", true));
    EXPECT_FALSE(ini.ReadBool("Editor", "InsertMode", false));
    EXPECT_TRUE(ini.ReadBool("Editor", "Missing", true));
}

TEST_F(IniFileTest, SectionExistsWhenItHoldsAKey) {
    const TIniFile ini(FileWith("[Empty]\n; only a comment\n[Editor]\nA=1\n"));
    EXPECT_TRUE(ini.SectionExists("editor"));
    // A header followed only by comments does not count as a section; at least one key is needed.
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite) {
    const std::string path = PathOf("new.ini");
    // Opening a path that does not exist is no error and creates nothing. The file appears only
    // with the first write.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Plain Font", "Name", "Arial"), "Arial");
    EXPECT_FALSE(fs::exists(path));

    // The value equals the default read above and must be stored all the same.
    ini.WriteString("Plain Font", "Name", "Arial");
    ini.WriteString("Plain Font", "Style", "");
    ini.WriteInteger("Plain Font", "Size", 12);
    ini.WriteString("Editor", "BGColor", "000000");
    ini.WriteBool("Editor", "PlainText", false);
    ini.WriteBool("Editor", "Other", true);
    ini.UpdateFile();
    // Sections and keys appear in the order of their first write, new lines end in CRLF, and
    // booleans are stored as 0 and 1.
    EXPECT_EQ(ReadFileBytes(path), "[Plain Font]\r\nName=Arial\r\nStyle=\r\nSize=12\r\n"
                                   "[Editor]\r\nBGColor=000000\r\nPlainText=0\r\nOther=1\r\n");
}

// The after text is the whole file, compared byte for byte, so a change to any other line shows up
// too.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

TEST_F(IniFileTest, WritesChangeOnlyWhatTheyMust) {
    // A replaced line is rebuilt as name=value with CRLF: the name keeps the file's spelling,
    // while indentation, blanks and anything after the old value go. A new key goes right behind
    // the section's last key, before comments and blank lines that follow, or right behind the
    // header if there is none. A value is cut at its first line break, so it cannot add lines or
    // sections.
    const std::vector<WriteCase> cases = {
        {"replace in place keeps everything else",
         "; settings\n[Editor]\n  bgcolor =  ffffff ; old\n\tUnknown = x \n\n[Other]\nA=1\n",
         "EDITOR", "BGColor", "FF00FF",
         "; settings\n[Editor]\nbgcolor=FF00FF\r\n\tUnknown = x \n\n[Other]\nA=1\n"},
        {"replace keeps quotes of other lines and CR ends", "[D]\rA='1'\rB=2\r", "D", "B", "3",
         "[D]\rA='1'\rB=3\r\n"},
        {"replace the first of a repeated key", "[D]\nA=1\nA=2\n", "D", "A", "9",
         "[D]\nA=9\r\nA=2\n"},
        {"new key after the section's last key", "[D]\nA=1\n; note\n\n[E]\nC=3\n", "D", "B", "2",
         "[D]\nA=1\nB=2\r\n; note\n\n[E]\nC=3\n"},
        {"new key in a section without keys", "[D]\n; none yet\n[E]\n", "d", "B", "2",
         "[D]\nB=2\r\n; none yet\n[E]\n"},
        {"new key in the first of repeated sections", "[D]\nA=1\n[D]\nB=2\n", "D", "B", "5",
         "[D]\nA=1\nB=5\r\n[D]\nB=2\n"},
        {"new key after a last line without line break", "[D]\nA=1", "D", "B", "2",
         "[D]\nA=1\r\nB=2\r\n"},
        {"new section at the end", "[D]\nA=1\n\n", "Marker Font", "Color", "0000ff",
         "[D]\nA=1\n\n[Marker Font]\r\nColor=0000ff\r\n"},
        {"new section after a last line without line break", "; x", "D", "A", "1",
         "; x\r\n[D]\r\nA=1\r\n"},
        {"bytes 0x80-0xFF written as they are", "[D]\n;\xA7\xFF\nA=\xE9\n", "D", "Author",
         "J\xF6rg \xA7", "[D]\n;\xA7\xFF\nA=\xE9\nAuthor=J\xF6rg \xA7\r\n"},
        {"value with a line break keeps its first line", "[D]\nA=1\n", "D", "A", "x\r\n[E]\ny=2",
         "[D]\nA=x\r\n"},
    };
    for (const auto& c : cases) {
        const std::string path = FileWith(c.before);
        TIniFile ini(path);
        ini.WriteString(c.section, c.key, c.value);
        // The file is read without calling UpdateFile, so WriteString itself must have reached the
        // disk.
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.name;
    }
}

TEST_F(IniFileTest, WrittenValuesReadBackFromTheObjectAndFromTheFile) {
    const std::string path = FileWith("[Defaults]\r\nAuthor=Old\r\n");
    TIniFile ini(path);
    const std::vector<std::string> values = {
        "New Author", "  padded  ", "\"quoted\"", "", "1,0", std::string("\xA7\x80\xFF\x01", 4)};
    for (const auto& value : values) {
        // The names differ in case from the file's, so this must find the existing Author line and
        // not add a second one.
        ini.WriteString("defaults", "author", value);
        ini.WriteString("Defaults", "Title", value);
        // A new object parses the file again in every round, so its answers come from the disk and
        // not from ini's memory.
        const TIniFile reread(path);
        for (const char* key : {"Author", "Title"}) {
            // The two defaults differ, so a key missing from both objects cannot pass as equal.
            // The values are compared with each other and not with what was written, since blanks
            // and quotes are lost in reading.
            EXPECT_EQ(ini.ReadString("Defaults", key, "?"), reread.ReadString("Defaults", key, "!"))
                << key << " = " << value;
        }
    }
    EXPECT_EQ(ini.ReadString("Defaults", "Author", "?"), values.back());
    // Author was written as \"author\", and the line still has the file's spelling. Repeated
    // writes leave one line for each key.
    EXPECT_EQ(ReadFileBytes(path),
              "[Defaults]\r\nAuthor=" + values.back() + "\r\nTitle=" + values.back() + "\r\n");
}

TEST_F(IniFileTest, AWriteThatCannotBeDoneRaisesAndChangesNothing) {
    const std::string folderAsFile = PathOf("folder.ini");
    ASSERT_TRUE(fs::create_directories(folderAsFile));
    const std::vector<std::string> paths = {
        folderAsFile,                    // the path is a directory
        PathOf("missing/QOREditor.ini"), // the folder does not exist
        "/proc/QOREditor.ini",           // a folder nobody may create files in
    };
    for (const auto& path : paths) {
        // Opening stands outside the try block: a path that cannot be read must not raise here,
        // only the write may.
        TIniFile ini(path);
        try {
            ini.WriteString("Editor", "UpdateMode", "1");
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFileError& error) {
            // The message must name the path, so that the user can tell which file failed.
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        // The object must not keep a value that never reached the disk.
        EXPECT_FALSE(ini.ValueExists("Editor", "UpdateMode")) << path;
    }
}

TEST_F(IniFileTest, AFailedWriteKeepsTheOldValue) {
    const std::string path = FileWith("[Editor]\nUpdateMode=2\n");
    TIniFile ini(path);
    // The order matters: ini has read the file before it is removed, and the directory then put in
    // its place makes the write fail.
    ASSERT_TRUE(fs::remove(path));
    ASSERT_TRUE(fs::create_directories(path)); // now a directory
    EXPECT_THROW(ini.WriteInteger("Editor", "UpdateMode", 3), EFileError);
    // The file is gone by now, so the 2 can only come from the object, which must have kept it
    // through the failed write.
    EXPECT_EQ(ini.ReadInteger("Editor", "UpdateMode", 0), 2);
}

TEST_F(IniFileTest, ParsingKeepsEveryByteOfAnyInput) {
    // With a fixed seed the generator gives the same numbers in each run, so a failing input comes
    // up again.
    std::mt19937 random(20240611);
    // These are mostly characters that mean something in an INI file, so random bytes often form
    // headers, keys and quotes. One byte in four is drawn from all 256 values instead.
    const std::string alphabet =
        std::string("[]=;'\" \t\r\nAaBb\xA7\xFF", 17) + std::string(1, '\0');
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        // The length runs from 0 to 199, so empty input can come up as well.
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i)
            bytes +=
                (random() % 4 == 0) ? char(random() % 256) : alphabet[random() % alphabet.size()];
        TIniDocument document = ParseIni(bytes);
        // Checked before any write: even text that is neither section nor key has to come back
        // unchanged.
        ASSERT_EQ(document.Serialize(), bytes);

        // A write changes only its own key: every other value reads as before.
        const std::string section = random() % 2 ? "A" : "b";
        const std::string key = random() % 2 ? "a" : "B";
        // The copy must be taken before SetValue, as it supplies the old values for the comparison
        // below.
        const TIniDocument before = document;
        document.SetValue(section, key, "v\xA7");
        const TIniDocument reread = ParseIni(document.Serialize());
        const std::string* written = reread.FindValue(section, key);
        ASSERT_NE(written, nullptr) << bytes;
        EXPECT_EQ(*written, "v\xA7");
        // Besides the names that can be written, these include odd ones such as an empty text, a
        // bracket and \"A=\", which malformed lines might produce.
        for (const char* s : {"A", "b", "", "[", "a]"})
            for (const char* k : {"a", "B", "", "A="})
                if (!(SameText(s, section) && SameText(k, key))) {
                    const std::string* was = before.FindValue(s, k);
                    const std::string* now = reread.FindValue(s, k);
                    EXPECT_EQ(was ? *was : "<none>", now ? *now : "<none>") << bytes;
                }
    }
}

TEST_F(IniFileTest, CopesWithHugeValuesAndManyRepeatedSections) {
    std::string bytes = "[D]\nBig=" + std::string(1 << 20, '\xE9') + "\n";
    // These sections repeat the first one in another case. Since the first wins, Big must still be
    // the value of 1048576 bytes and none of these numbers.
    for (int i = 0; i < 20000; ++i)
        bytes += "[d]\nBig=" + std::to_string(i) + "\n";
    // The file ends in one very long line of opening brackets, with no closing bracket and no line
    // break.
    bytes += std::string(1 << 20, '[');
    const std::string path = FileWith(bytes);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("D", "Big", "").size(), std::size_t(1) << 20);
    ini.WriteString("D", "Small", "1");
    // The new key belongs in the first section, ahead of 20000 others, and is found there only if
    // reading picks the same section as writing.
    EXPECT_EQ(TIniFile(path).ReadString("D", "Small", ""), "1");
}

} // namespace
} // namespace qor
