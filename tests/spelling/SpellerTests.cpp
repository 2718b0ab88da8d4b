// Dictionaries found on disk, words in Windows-1252 against a UTF-8 dictionary,
// suggestions, and the personal word list across a restart.
#include "SpellingTestStory.h"
#include "spelling/DictionaryFolders.h"
#include "spelling/Speller.h"
#include "spelling/StorySpelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Runs the speller against a fixture dictionary, named by its path without an extension. Every
// test has its own temporary folder, which holds the personal word list, so calling Open twice in
// one test plays a restart. Words go in and come back as Windows-1252 bytes. The dictionary search
// works on stub files laid out in that folder, and the last test sends a whole story through
// FindMisspellings with the speller.
const std::string FixtureDictionary = QOR_FIXTURES_DIR "/spelling/test_XX";

class SpellerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("qor-spelling-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left its folder behind. An old personal list in it
        // would make "Qorland" known before the test adds it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<TSpeller> Open() const {
        // The list path is the same for every call within a test, which is what lets a second
        // speller read the words the first one saved.
        return OpenSpeller(FixtureDictionary, (folder_ / "QOREditor.dic").string());
    }
    void Touch(const fs::path& path) const { std::ofstream(path) << "1\nword\n"; }

    fs::path folder_;
};

TEST_F(SpellerTest, WordsAreConvertedToAndFromTheDictionaryEncoding) {
    const std::unique_ptr<TSpeller> speller = Open();
    EXPECT_EQ(speller->DictionaryName(), "test_XX");
    // Known: plain, with an apostrophe, with é (Latin-1 range) and œ (0x9C, not Latin-1).
    for (const char* word : {"hello", "don't", "caf\xE9", "c\x9Cur", "Anna", "Hello"})
        EXPECT_TRUE(speller->IsKnown(word)) << word;
    // These are near misses of the known words: a lost accent, "oe" written as two letters for the
    // single byte 0x9C, and a name in lower case. "Hello" passes above because a capital on an
    // ordinary word is accepted, but not the reverse.
    for (const char* word : {"helo", "cafe", "coeur", "anna", "\x80uro"})
        EXPECT_FALSE(speller->IsKnown(word)) << word;

    const std::vector<std::string> hello = speller->Suggest("helo");
    // Only the presence of the word is required, so the order and number of suggestions may
    // change.
    EXPECT_NE(std::find(hello.begin(), hello.end(), "hello"), hello.end());
    const std::vector<std::string> cafe = speller->Suggest("cafe");
    // The accented letter must come back as the single byte 0xE9, not as the two bytes UTF-8 uses
    // for it.
    EXPECT_NE(std::find(cafe.begin(), cafe.end(), "caf\xE9"), cafe.end()) << "back in Windows-1252";
}

TEST_F(SpellerTest, PersonalWordsSurviveARestartIgnoredOnesDoNot) {
    {
        // The inner scope destroys this speller before the file is read and opened again, so
        // nothing held in memory can help the second one.
        const std::unique_ptr<TSpeller> speller = Open();
        EXPECT_FALSE(speller->IsKnown("Qorland"));
        speller->AddToPersonalList("Qorland");
        speller->AddToPersonalList("M\xFChle");
        speller->Ignore("Zyx");
        EXPECT_TRUE(speller->IsKnown("Qorland"));
        EXPECT_TRUE(speller->IsKnown("Zyx"));
    }
    // Binary mode keeps the CR LF pairs as they are on disk; text mode on Windows would turn them
    // into LF and the comparison would fail.
    std::ifstream file(folder_ / "QOREditor.dic", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // Words stand in the order they were added, one byte per character, and the ignored "Zyx" is
    // not written.
    EXPECT_EQ(bytes, "Qorland\r\nM\xFChle\r\n");

    const std::unique_ptr<TSpeller> restarted = Open();
    EXPECT_TRUE(restarted->IsKnown("Qorland"));
    EXPECT_TRUE(restarted->IsKnown("M\xFChle"));
    EXPECT_FALSE(restarted->IsKnown("Zyx"));
}

TEST_F(SpellerTest, FindsDictionariesWithBothFiles) {
    const fs::path first = folder_ / "first";
    const fs::path second = folder_ / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    Touch(first / "xx_YY.aff");
    Touch(first / "xx_YY.dic");
    Touch(first / "aff_only.aff");
    Touch(first / "dic_only.dic");
    Touch(second / "xx_YY.aff");
    Touch(second / "xx_YY.dic");
    Touch(second / "aa_BB.aff");
    Touch(second / "aa_BB.dic");
    // A folder that does not exist adds nothing and raises no error.
    const std::vector<TDictionaryFiles> found =
        FindDictionaries({first.string(), second.string(), (folder_ / "missing").string()});
    // Four pairs of names are reduced to two: the files without a partner drop out, and xx_YY,
    // present in both folders, counts once. The result is sorted by name, so aa_BB of the second
    // folder comes first.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, "aa_BB");
    EXPECT_EQ(found[1].Name, "xx_YY");
    EXPECT_EQ(found[1].Dic, (first / "xx_YY.dic").string()) << "the first folder wins";

    EXPECT_EQ(FindDictionary("aa_BB", {first.string(), second.string()})->Aff,
              (second / "aa_BB.aff").string());
    // A full path to the .dic file works without any search folder, and the name is taken from the
    // file.
    EXPECT_EQ(FindDictionary((first / "xx_YY.dic").string(), {})->Name, "xx_YY");
    EXPECT_FALSE(FindDictionary("aff_only", {first.string()}));
    EXPECT_THROW(OpenSpeller((folder_ / "nothing").string(), "x.dic"), std::runtime_error);
}

TEST_F(SpellerTest, StoryMisspellingsWithTheirLines) {
    const std::unique_ptr<TSpeller> speller = Open();
    // Header words (line 3 "Authr Nmae", line 19 "Teh Titel") are never checked.
    const std::string story = Story("the old man walked\r\n"
                                    "\"helo,\" said Anna (to the forrest)\r\n"
                                    "$$Nowhre\r\n"
                                    "\xA7SELECT Whta now?\r\n"
                                    "\xA7$1storry\xA7% to caf\xE9\r\n");
    const std::vector<TMisspelling> found = FindMisspellings(story, *speller);
    std::vector<std::pair<int, std::string>> pairs;
    for (const TMisspelling& m : found)
        pairs.emplace_back(m.Line, m.Word);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, std::string>>{
                         {22, "helo"}, {22, "forrest"}, {25, "storry"}}));
}

} // namespace
} // namespace qor::test
