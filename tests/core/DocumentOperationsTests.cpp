// Loading, saving, new documents and Re-Precache, on real files in a private
// temporary folder.
#include "FileSizeLimit.h"
#include "core/Errors.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The last line gets a break too, as in a file the editor saves, so the result can be compared
// directly with saved bytes.
std::string Join(const Lines& lines, const std::string& lineBreak = "\r\n") {
    std::string text;
    for (const auto& line : lines)
        text += line + lineBreak;
    return text;
}

Lines LinesOf(const TRichEditControl& control) {
    Lines lines;
    for (int i = 0; i < control.LineCount(); ++i)
        lines.push_back(control.Line(i));
    return lines;
}

// Takes one font for each byte of the text, so comparing two results finds a colour change
// anywhere in it.
std::vector<TFont> FontsOf(const MemoryRichEdit& edit) {
    std::vector<TFont> fonts;
    for (std::size_t offset = 0; offset < edit.Text().size(); ++offset)
        fonts.push_back(edit.FontAt(offset));
    return fonts;
}

// Binary mode keeps the line breaks exactly as given. A failed ASSERT returns from this helper
// only, so the calling test is marked as failed but runs on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A story as the editor writes it, with two user fonts and the given body.
Lines StoryLines(const Lines& body, const std::string& firstLine = "QOR 4,0") {
    // Tests address these lines by index: the user fonts are at 13 and 14, "<BODY>" is at 20, and
    // the given body starts at 21. Font colours are written blue first, so "0000ff" is red.
    Lines lines = {firstLine,
                   "<DATA>",
                   "Ann Author",
                   "1,5",
                   "3",
                   "<FONT>",
                   "Arial/12//000000",
                   "Arial/20/B/000000",
                   "Arial/12//00ffff",
                   "Arial/12//000000",
                   "Arial/12//000000",
                   "Arial/12/I/ff0000",
                   "<UFONT>",
                   "Times New Roman/14/B/0000ff",
                   "Courier New/10//00ff00",
                   "<CONTROLS>",
                   "useFormatSpeech=1",
                   "useFormatComment=0",
                   "<TITLE>",
                   "A Story",
                   "<BODY>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("<END>");
    return lines;
}

class DocumentOperations : public testing::Test {
protected:
    DocumentOperations() : doc(edit) {
        // mkdtemp writes the folder's final name over the six X's, so it needs a buffer it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "qor-docops-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        folder = pattern;
    }
    ~DocumentOperations() override {
        std::error_code ignored;
        // Gives the owner full rights to the folder again, since entries cannot be removed from a
        // folder without write permission. Both calls take an error code because an exception
        // leaving a destructor would end the whole test program.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    fs::path File(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        WriteBytes(path, bytes);
        return path;
    }

    // A coloured story in the control, as before any of the loads below.
    void ShowPreviousStory() {
        doc.NewDocument();
        // A new document has 20 lines with "<END>" at index 19, so inserting there puts the text
        // just before the closing line, as the first line of the body.
        edit.InsertLine(19, "\"previous\" story");
        doc.Highlight();
    }

    fs::path folder;
    // Declared before doc, which works on it: members are constructed in this order and destroyed
    // in reverse, so the control exists for as long as doc does.
    MemoryRichEdit edit{MakeFont("Arial", 12, 0, clBlack)};
    TQOREditorRTF doc;
};

// --- NewDocument and Precache -----------------------------------------------------

TEST_F(DocumentOperations, NewDocumentStartsFromTheStartingHeaderWhateverWasThere) {
    // Starts from an empty control, from text without a header and from a full story; the result
    // has to be the same. The fields get values unlike the expected ones, so one that is not reset
    // shows up.
    for (const std::string& before :
         {std::string(), std::string("Hello\r\n$$Marker\r\n"), Join(StoryLines({"$$One", "x"}))}) {
        edit.SetText(before);
        doc.Version = 5.5f;
        doc.Author = "Old";
        doc.FileVersion = 2.0f;
        doc.FileMode = 9;
        doc.Title = "Old title";
        doc.UserFonts.Add(std::make_unique<TFont>());
        doc.Markers = {"One"};
        doc.UseFormatSpeech = false;
        doc.PlainFont = MakeFont("Georgia", 15, fsBold, clRed);

        doc.NewDocument();

        const Lines lines = LinesOf(edit);
        // There are no user font lines, so "<CONTROLS>" follows "<UFONT>" directly and "<END>"
        // lands at index 19.
        ASSERT_EQ(lines.size(), 20u);
        EXPECT_EQ(lines[0], "QOR 4,0");
        EXPECT_EQ(lines[2], "New Author");
        EXPECT_EQ(lines[3], "0,0");
        EXPECT_EQ(lines[4], "0");
        EXPECT_EQ(lines[6], "Georgia/15/B/0000ff") << "the header fonts are kept";
        EXPECT_EQ(lines[12], "<UFONT>");
        EXPECT_EQ(lines[13], "<CONTROLS>");
        EXPECT_EQ(lines[14], "useFormatSpeech=0") << "the switches are kept";
        EXPECT_EQ(lines[17], "New QOR-File");
        EXPECT_EQ(lines[18], "<BODY>");
        EXPECT_EQ(lines[19], "<END>");
        EXPECT_EQ(doc.Version, 4.0f);
        EXPECT_EQ(doc.Author, "New Author");
        EXPECT_EQ(doc.FileVersion, 0.0f);
        EXPECT_EQ(doc.FileMode, 0);
        EXPECT_EQ(doc.Title, "New QOR-File");
        EXPECT_TRUE(doc.UserFonts.IsEmpty());
        EXPECT_TRUE(doc.Markers.empty());
        // Coloured: the keyword "<BODY>" is no longer in the base font.
        EXPECT_NE(edit.FontAt(edit.Text().find("<BODY>")), edit.BaseFont());
    }
}

TEST_F(DocumentOperations, PrecacheReadsAHandEditedHeaderAndTouchesNothingElse) {
    ShowPreviousStory();
    // Index 17 is the title line here, because the new document has no user fonts. The field
    // itself is not touched, so the new title can reach it only through Precache.
    edit.DeleteLine(17);
    edit.InsertLine(17, "Edited by hand");
    // Colours the text again before the snapshot, so that a font difference found later comes from
    // Precache.
    doc.Highlight();
    const std::string text = edit.Text();
    const std::vector<TFont> fonts = FontsOf(edit);

    doc.Precache();

    EXPECT_EQ(doc.Title, "Edited by hand");
    EXPECT_EQ(edit.Text(), text);
    EXPECT_EQ(FontsOf(edit), fonts);

    // Without its first line the text no longer opens with a version, and Precache reports this as
    // a header error.
    edit.DeleteLine(0);
    EXPECT_THROW(doc.Precache(), EQORFileError);
}

// --- Loading and saving -----------------------------------------------------------

TEST_F(DocumentOperations, LoadRewritesTheHeaderWithTheEditorVersion) {
    Lines story = StoryLines({"Once upon a time", "\"Hello\""}, "QOR 3,0");
    // The reader has to skip this line, and the rewrite drops it: the expected lines below do not
    // contain it, and their version is "4,0" in place of "3,0".
    story.insert(story.begin() + 1, "a line the writer does not produce");
    const std::string fileBytes = Join(story);
    const fs::path path = File("old.qor", fileBytes);

    doc.LoadFromFile(path.string());

    const Lines expected = StoryLines({"Once upon a time", "\"Hello\""});
    EXPECT_EQ(LinesOf(edit), expected);
    EXPECT_EQ(doc.Author, "Ann Author");
    EXPECT_EQ(doc.FileMode, 3);
    EXPECT_EQ(doc.UserFonts.Count(), 2);
    EXPECT_FALSE(doc.UseFormatComment);
    EXPECT_EQ(edit.FontAt(edit.Text().find("\"Hello\"")).Color, clYellow) << "not coloured";
    EXPECT_EQ(ReadBytes(path), fileBytes) << "loading changed the file";

    // Up to here the file still holds its old bytes. The rewritten header lives in the control
    // alone until this save.
    doc.SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), Join(expected));
}

// The header rewrite after loading changes the control only where the file's
// header differs from the one the editor writes.
TEST_F(DocumentOperations, LoadChangesOnlyTheLinesTheRewriteChanges) {
    struct Case {
        const char* name;
        Lines file;
        int changes;
    };
    // Dropping the last entry removes "<END>", which loading has to add again; that is the one
    // change expected for this row.
    Lines unclosed = StoryLines({"Once upon a time"});
    unclosed.pop_back();
    const Case cases[] = {
        {"as the editor writes it", StoryLines({"Once upon a time"}), 0},
        {"older version", StoryLines({"Once upon a time"}, "QOR 3,0"), 2},
        {"no closing line", unclosed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the handler is set, so its own edits are not counted. A count of 0 for the
        // first row also means that putting the file's text into the control does not call
        // OnChange.
        ShowPreviousStory();
        int changes = 0;
        edit.OnChange = [&] { ++changes; };
        doc.LoadFromFile(File("story.qor", Join(c.file)).string());
        // The handler refers to a local of this loop round and must be gone before that variable
        // is.
        edit.OnChange = nullptr;
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(edit.Line(0), "QOR 4,0");
        EXPECT_EQ(edit.Line(edit.LineCount() - 1), "<END>");
    }
}

TEST_F(DocumentOperations, SaveThenLoadGivesTheSameTextAndFields) {
    ShowPreviousStory();
    doc.Author = "Saver";
    doc.FileVersion = 2.5f;
    doc.Title = "Saved";
    doc.UserFonts.Add(std::make_unique<TFont>(MakeFont("Verdana", 16, fsItalic, clBlue)));
    // SaveToFile writes the text of the control, so changed fields reach the file only after
    // WriteHeader has put them into the header lines.
    doc.WriteHeader();
    // Set to false so the check after the save shows that SaveToFile itself switches plain text on
    // and leaves it on.
    edit.SetPlainText(false);
    const fs::path path = folder / "saved.qor";

    doc.SaveToFile(path.string());

    EXPECT_TRUE(edit.PlainText());
    const std::string saved = ReadBytes(path);
    EXPECT_EQ(saved, edit.Text());

    // Loads into a second control and document, so the values checked below can come only from the
    // file.
    MemoryRichEdit otherEdit;
    TQOREditorRTF other(otherEdit);
    other.LoadFromFile(path.string());
    EXPECT_EQ(otherEdit.Text(), saved);
    EXPECT_EQ(other.Author, "Saver");
    EXPECT_EQ(other.FileVersion, 2.5f);
    EXPECT_EQ(other.Title, "Saved");
    ASSERT_EQ(other.UserFonts.Count(), 1);
    EXPECT_EQ(*other.UserFonts.Get(0), MakeFont("Verdana", 16, fsItalic, clBlue));
}

TEST_F(DocumentOperations, SaveReplacesAnExistingFileAndKeepsNoTemporaryFile) {
    // The old file is far longer than the new text, so a tail of the old bytes left in place would
    // show in the comparison.
    const fs::path path = File("story.qor", std::string(100000, 'o'));
    ShowPreviousStory();

    doc.SaveToFile(path.string());

    EXPECT_EQ(ReadBytes(path), edit.Text());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DocumentOperations, LoadingAnotherFileReplacesTheUserFonts) {
    Lines oneFont = StoryLines({"b"});
    // Index 14 holds the second user font. After the second load the count must be 1; a load that
    // appended to the list would give 3.
    oneFont.erase(oneFont.begin() + 14); // the second user font
    doc.LoadFromFile(File("two.qor", Join(StoryLines({"a"}))).string());
    ASSERT_EQ(doc.UserFonts.Count(), 2);

    doc.LoadFromFile(File("one.qor", Join(oneFont)).string());

    ASSERT_EQ(doc.UserFonts.Count(), 1);
    EXPECT_EQ(*doc.UserFonts.Get(0), MakeFont("Times New Roman", 14, fsBold, clRed));
}

TEST_F(DocumentOperations, AnyLineBreaksLoadToTheSameLines) {
    const Lines story = StoryLines({"first", "", "third"});
    for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
        for (const bool finalBreak : {true, false}) {
            std::string bytes = Join(story, lineBreak);
            // Cuts the break after "<END>", which must still count as a line.
            if (!finalBreak)
                bytes.resize(bytes.size() - lineBreak.size());
            doc.LoadFromFile(File("breaks.qor", bytes).string());
            EXPECT_EQ(LinesOf(edit), story)
                << "break " << int(lineBreak.back()) << " final " << finalBreak;
        }
    }
    // All three kinds in one file.
    const std::string breaks[] = {"\r\n", "\n", "\r"};
    std::string mixed;
    for (std::size_t i = 0; i < story.size(); ++i)
        mixed += story[i] + breaks[i % 3];
    doc.LoadFromFile(File("mixed.qor", mixed).string());
    EXPECT_EQ(LinesOf(edit), story);
}

TEST_F(DocumentOperations, EveryByteButLineBreaksSurvivesLoadAndSave) {
    // 254 byte values in one line, NUL included. Carriage return and line feed are left out
    // because they would split it.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte += static_cast<char>(b);
    std::string bigLine; // a 5 MB line of the same bytes
    while (bigLine.size() < 5 * 1024 * 1024)
        bigLine += everyByte;
    const std::string fileBytes = Join(StoryLines({everyByte, std::string(3, '\0'), bigLine}));
    const fs::path in = File("bytes.qor", fileBytes);
    const fs::path out = folder / "bytes-saved.qor";

    doc.LoadFromFile(in.string());
    doc.SaveToFile(out.string());

    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both texts of several
    // megabytes on a failure.
    EXPECT_TRUE(ReadBytes(out) == fileBytes) << "saved bytes differ from the loaded file";
}

// --- Bad input ------------------------------------------------------------------------

struct BadInput {
    const char* name;
    std::string bytes; // the file's contents, unless `kind` says otherwise
    // Decides what is set up at the path before the load: a file with the bytes, nothing, a
    // folder, or a file whose permissions are removed after writing.
    enum Kind { Regular, Missing, Folder, Unreadable } kind;
    bool fileError;          // EFileError, else EQORFileError
    const char* messagePart; // a part of the message
    // Checked for header errors only; rows with a file error leave it at 0.
    int linesAfter;          // line count of the control after a header error
};

// googletest finds this function by the argument's type and uses it to show the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

class LoadBadInput : public DocumentOperations, public testing::WithParamInterface<BadInput> {};

// The two kinds of error leave the control in different states. A file that cannot be read raises
// EFileError before the control is touched, so the previous story stays. A bad header is noticed
// after the file's text has replaced the story, and that text remains, in the base font.
TEST_P(LoadBadInput, RaisesAClearErrorAndLosesNothing) {
    const BadInput& c = GetParam();
    if (c.kind == BadInput::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: a file without read permission is still readable";
    const fs::path path = folder / "input.qor";
    if (c.kind == BadInput::Regular || c.kind == BadInput::Unreadable)
        WriteBytes(path, c.bytes);
    if (c.kind == BadInput::Unreadable)
        fs::permissions(path, fs::perms::none);
    if (c.kind == BadInput::Folder)
        fs::create_directory(path);
    ShowPreviousStory();
    const std::string textBefore = edit.Text();
    const std::vector<TFont> fontsBefore = FontsOf(edit);

    std::string message;
    try {
        doc.LoadFromFile(path.string());
        FAIL() << "no error raised";
    } catch (const EFileError& error) {
        EXPECT_TRUE(c.fileError) << error.what();
        message = error.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    } catch (const EQORFileError& error) {
        EXPECT_FALSE(c.fileError) << error.what();
        message = error.what();
    }
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;

    if (c.fileError) {
        EXPECT_EQ(edit.Text(), textBefore) << "a failed read changed the text";
        EXPECT_EQ(FontsOf(edit), fontsBefore);
    } else {
        // The file's text stands unrewritten and uncoloured.
        EXPECT_EQ(edit.LineCount(), c.linesAfter);
        // Compares the line with the start of the file's bytes. For the empty file both sides are
        // empty, so Line(0) must return an empty text even when the control has no lines.
        EXPECT_EQ(edit.Line(0), c.bytes.substr(0, edit.Line(0).size()));
        // Looks at one byte in 4099, which comes to 1280 checks for the 5 MB line.
        for (std::size_t offset = 0; offset < edit.Text().size(); offset += 4099)
            ASSERT_EQ(edit.FontAt(offset), edit.BaseFont()) << offset;
    }
    if (c.kind == BadInput::Regular) {
        EXPECT_TRUE(ReadBytes(path) == c.bytes) << "the file changed";
    }
}

// Within a round the line feed (10) comes before the carriage return (13) with two bytes between
// them, so they count as two separate breaks.
std::string AllByteValues(int repeats) {
    std::string bytes;
    for (int r = 0; r < repeats; ++r)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes;
}

// The names become part of the test names, so they must be unique and without blanks or
// punctuation. The line counts follow from the bytes: the bad data header has seven lines, as its
// final break does not open an eighth, and the 1000 NUL bytes make one line because NUL ends none.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadBadInput,
    testing::Values(BadInput{"EmptyFile", "", BadInput::Regular, false, "Invalid File Type!", 0},
                    BadInput{"NulBytes", std::string(1000, '\0'), BadInput::Regular, false,
                             "Invalid File Type!", 1},
                    // Each round of 0..255 holds one LF and one CR: three lines, then two more.
                    BadInput{"EveryByteValue", AllByteValues(2), BadInput::Regular, false,
                             "Invalid File Type!", 5},
                    BadInput{"OneHugeLine", std::string(5 * 1024 * 1024, 'x'), BadInput::Regular,
                             false, "Invalid File Type!", 1},
                    BadInput{"BadDataHeader",
                             "QOR 4,0\r\n<DATA>\r\nA\r\nx\r\n0\r\n<BODY>\r\n\"s\"\r\n",
                             BadInput::Regular, false, "Fields in Data-Header invalid!", 7},
                    // Rewriting a header without a "<BODY>" line would delete the text.
                    BadInput{"NoBodyLine", "QOR 4,0\r\n<DATA>\r\nA\r\n1,0\r\n0\r\n<BODI>\r\nx\r\n",
                             BadInput::Regular, false, "\"<BODY>\" line", 7},
                    BadInput{"MissingFile", "", BadInput::Missing, true, "No such file", 0},
                    BadInput{"Directory", "", BadInput::Folder, true, "directory", 0},
                    BadInput{"NoReadPermission", "QOR 4,0\r\n", BadInput::Unreadable, true,
                             "Permission denied", 0}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(DocumentOperations, AHeaderErrorKeepsTheFieldsReadBeforeIt) {
    doc.Author = "Before";
    // The header is read from the top, and the "m" in the fifth line, where a number is expected,
    // stops it. Author and file version come earlier and have been set by then, so after a failed
    // load the fields may be a mixture of old and new values.
    EXPECT_THROW(
        doc.LoadFromFile(File("bad.qor", "QOR 4,0\r\n<DATA>\r\nLoaded\r\n1,0\r\nm\r\n").string()),
        EQORFileError);
    EXPECT_EQ(doc.Author, "Loaded");
    EXPECT_EQ(doc.FileVersion, 1.0f);
}

// --- Failed saves ----------------------------------------------------------------------

using test::FileSizeLimit;

TEST_F(DocumentOperations, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string oldBytes = Join(StoryLines({"the old story"}));
    const fs::path path = File("story.qor", oldBytes);
    ShowPreviousStory();
    // Index 20 is the "<END>" line, so the new lines go into the body. Each takes 43 bytes with
    // its break, about 86,000 in all, far above the limit of 4096.
    for (int i = 0; i < 2000; ++i)
        edit.InsertLine(20, "a body line long enough to pass the limit");
    const std::string text = edit.Text();

    std::string message;
    {
        // The limit object lives in this block only and is gone before the checks below.
        FileSizeLimit limit(4096);
        // Without a working limit the save would succeed, and the test would say nothing about
        // failed saves.
        ASSERT_TRUE(limit.Active());
        try {
            doc.SaveToFile(path.string());
        } catch (const EFileError& error) {
            message = error.what();
        }
    }

    // If nothing was thrown, message is still empty and the search finds nothing, so this line
    // also catches a save that wrongly succeeded.
    EXPECT_NE(message.find(path.string()), std::string::npos) << "no EFileError: " << message;
    EXPECT_TRUE(ReadBytes(path) == oldBytes) << "the old file changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
    EXPECT_EQ(edit.Text(), text);
}

// The error must name the path the caller asked for, and the save must not create the missing
// folder on its way.
TEST_F(DocumentOperations, SavingIntoAMissingFolderFails) {
    ShowPreviousStory();
    const fs::path path = folder / "missing" / "story.qor";

    try {
        doc.SaveToFile(path.string());
        FAIL() << "no error raised";
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
} // namespace qor
