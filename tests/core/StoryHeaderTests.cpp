// The story header: WriteHeader's lines, ParseHeader's fields, their agreement,
// and the header errors.
#include "core/Errors.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

using Lines = std::vector<std::string>;

const TFont Arial12 = MakeFont("Arial", 12, 0, clBlack);

std::string Join(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

Lines LinesOf(const TRichEditControl& control) {
    Lines lines;
    for (int i = 0; i < control.LineCount(); ++i)
        lines.push_back(control.Line(i));
    return lines;
}

// The header WriteHeader produces for the starting fields with one user font.
const Lines ExampleHeader = {
    "QOR 4,0",
    "<DATA>",
    "New Author",
    "0,0",
    "0",
    "<FONT>",
    "Arial/12//000000",
    "Arial/20//000000",
    "Arial/12//00ffff",
    "Arial/12//000000",
    "Arial/12//000000",
    "Arial/12/I/ff0000",
    "<UFONT>",
    "Times New Roman/14/B/0000ff",
    "<CONTROLS>",
    "useFormatSpeech=1",
    "useFormatComment=1",
    "<TITLE>",
    "New QOR-File",
    "<BODY>",
};

Lines WithBody(Lines header, const Lines& body) {
    header.insert(header.end(), body.begin(), body.end());
    header.push_back("<END>");
    return header;
}

class StoryHeader : public testing::Test {
protected:
    StoryHeader() : doc(edit) {}

    void AddUserFont(const TFont& font) { doc.UserFonts.Add(std::make_unique<TFont>(font)); }

    MemoryRichEdit edit{Arial12};
    TQOREditorRTF doc;
};

// --- WriteHeader -------------------------------------------------------------

struct WriteCase {
    const char* name;
    Lines before;
    Lines bodyAfter; // body lines between "<BODY>" and "<END>" afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteHeaderCases : public StoryHeader, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteHeaderCases, ProducesHeaderBodyAndEnd) {
    AddUserFont(MakeFont("Times New Roman", 14, fsBold, clRed));
    edit.SetText(Join(GetParam().before));

    doc.WriteHeader();
    const Lines once = LinesOf(edit);
    EXPECT_EQ(once, WithBody(ExampleHeader, GetParam().bodyAfter));

    doc.WriteHeader();
    EXPECT_EQ(LinesOf(edit), once) << "a second WriteHeader changed the text";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WriteHeaderCases,
    testing::Values(
        WriteCase{"Example", WithBody(ExampleHeader, {"Once upon a time"}), {"Once upon a time"}},
        WriteCase{"BareBody", {"<BODY>", "Once upon a time", "<END>"}, {"Once upon a time"}},
        WriteCase{"OldHeaderDiscarded",
                  {"QOR 3,0", "junk", "<TITLE>", "Old", "<BODY>", "a", "", "b", "<END>"},
                  {"a", "", "b"}},
        WriteCase{"EmptyText", {}, {}},
        // Blank lines hold nothing to keep: they give way to a fresh header.
        WriteCase{"BlankLinesOnly", {"", "  \t", ""}, {}},
        WriteCase{"BodyInsideLine", {"x", "<BODY> x", "a", "b", "<END>"}, {"a", "b"}},
        WriteCase{"ExactBodyLineWinsOverEarlierContaining",
                  {"pre <BODY>", "h", "<BODY>", "a", "<END>"},
                  {"a"}},
        WriteCase{"EmptyBody", {"<BODY>", "<END>"}, {}},
        WriteCase{"EndInsideBodyLineIsBody", {"<BODY>", "a <END> b", "<END>"}, {"a <END> b"}},
        // The closing line is the last exact "<END>"; what follows it is kept.
        WriteCase{"LineTypedAfterEnd", {"<BODY>", "a", "<END>", "typed"}, {"a", "typed"}},
        WriteCase{"NoEndLine", {"<BODY>", "a", "last"}, {"a", "last"}},
        WriteCase{"TwoEndLines", {"<BODY>", "a", "<END>", "b", "<END>"}, {"a", "<END>", "b"}}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(StoryHeader, WriteHeaderRaisesChangesOnlyForTheLinesItChanges) {
    edit.SetText(Join({"<BODY>", "Once upon a time", "<END>"}));
    int changes = 0;
    edit.OnChange = [&] { ++changes; };

    doc.WriteHeader();
    // The 18 header lines above "<BODY>" are inserted; "<BODY>" and "<END>" stay.
    EXPECT_EQ(changes, 18);
    EXPECT_EQ(edit.LineCount(), 21);

    changes = 0;
    doc.WriteHeader();
    EXPECT_EQ(changes, 0) << "an unchanged header was rewritten";

    const Lines before = LinesOf(edit);
    doc.Title = "Another Title";
    doc.WriteHeader();
    EXPECT_EQ(changes, 2) << "more than the title line was replaced";
    Lines expected = before;
    expected[17] = "Another Title";
    EXPECT_EQ(LinesOf(edit), expected);
}

// A text without a "<BODY>" line would lose every line to the new header: the
// writer refuses it, names the line and leaves the text alone.
TEST_F(StoryHeader, WriteHeaderRefusesATextWithoutBodyLine) {
    Lines typo = WithBody(ExampleHeader, {"Once upon a time", "The end"});
    typo[19] = "<BODI>";
    const Lines texts[] = {{"Hello", "World"}, {"<body>", "a", "<END>"}, {"QOR 4,0"}, typo};
    for (const Lines& before : texts) {
        SCOPED_TRACE(before.front() + " ... " + before.back());
        edit.SetText(Join(before));
        int changes = 0;
        edit.OnChange = [&] { ++changes; };
        try {
            doc.WriteHeader();
            ADD_FAILURE() << "no error raised";
        } catch (const EQORFileError& error) {
            EXPECT_NE(std::string(error.what()).find("\"<BODY>\" line"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(LinesOf(edit), before);
        EXPECT_EQ(changes, 0);
    }
}

// Before a header command: the fields follow the text, and a text the writer
// would refuse is reported before any dialog opens.
TEST_F(StoryHeader, ReadHeaderForEditingReadsTheHeaderAndChecksTheBodyLine) {
    Lines story = WithBody(ExampleHeader, {"Once upon a time"});
    story[18] = "Typed Title";
    edit.SetText(Join(story));
    doc.ReadHeaderForEditing();
    EXPECT_EQ(doc.Title, "Typed Title");
    ASSERT_EQ(doc.UserFonts.Count(), 1);

    story[19] = "<BODI>";
    story[18] = "Typed Again";
    edit.SetText(Join(story));
    EXPECT_THROW(doc.ReadHeaderForEditing(), EQORFileError);
    EXPECT_EQ(doc.Title, "Typed Again");
    EXPECT_EQ(LinesOf(edit), story);

    edit.SetText("XYZ\r\n<BODY>\r\n");
    EXPECT_THROW(doc.ReadHeaderForEditing(), EQORFileError);
}

TEST(HeaderTagLine, IsALineHoldingBothAngleBrackets) {
    EXPECT_TRUE(IsHeaderTagLine("Jane <jane@example.org>"));
    EXPECT_TRUE(IsHeaderTagLine("a > b < c"));
    EXPECT_TRUE(IsHeaderTagLine("<BODY>"));
    EXPECT_FALSE(IsHeaderTagLine("a < b"));
    EXPECT_FALSE(IsHeaderTagLine("a > b"));
    EXPECT_FALSE(IsHeaderTagLine(""));
}

// --- Write then parse ----------------------------------------------------------

struct HeaderFields {
    const char* name;
    std::string author;
    float fileVersion;
    float fileVersionRead; // as the version text reads back
    std::uint8_t fileMode;
    std::vector<TFont> headerFonts; // plain, title, speech, control, control head, comment
    std::vector<TFont> userFonts;
    bool useSpeech;
    bool useComment;
    std::string title;
};

void PrintTo(const HeaderFields& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public StoryHeader, public testing::WithParamInterface<HeaderFields> {};

TEST_P(RoundTrip, ParseReadsBackWhatWriteWrote) {
    const HeaderFields& f = GetParam();
    doc.Author = f.author;
    doc.FileVersion = f.fileVersion;
    doc.FileMode = f.fileMode;
    TFont* const fonts[] = {&doc.PlainFont,   &doc.TitleFont,       &doc.SpeechFont,
                            &doc.ControlFont, &doc.ControlHeadFont, &doc.CommentFont};
    for (std::size_t k = 0; k < 6; ++k)
        *fonts[k] = f.headerFonts[k];
    for (const auto& font : f.userFonts)
        AddUserFont(font);
    doc.UseFormatSpeech = f.useSpeech;
    doc.UseFormatComment = f.useComment;
    doc.Title = f.title;
    edit.SetText(Join({"<BODY>", "body", "<END>"}));
    doc.WriteHeader();

    // A second document with other values reads the text.
    MemoryRichEdit other(MakeFont("Courier New", 9, fsUnderline, clLime));
    other.SetText(edit.Text());
    TQOREditorRTF read(other);
    read.Author = "someone else";
    read.FileMode = 7;
    read.UseFormatSpeech = !f.useSpeech;
    read.UseFormatComment = !f.useComment;
    read.UserFonts.Add(std::make_unique<TFont>(MakeFont("Stale", 8, 0, clBlack)));
    read.ParseHeader();

    EXPECT_EQ(read.Author, f.author);
    EXPECT_EQ(read.FileVersion, f.fileVersionRead);
    EXPECT_EQ(read.FileMode, f.fileMode);
    const TFont* const readFonts[] = {&read.PlainFont,   &read.TitleFont,       &read.SpeechFont,
                                      &read.ControlFont, &read.ControlHeadFont, &read.CommentFont};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(*readFonts[k], f.headerFonts[k]) << "header font " << k;
    ASSERT_EQ(read.UserFonts.Count(), static_cast<int>(f.userFonts.size()));
    for (int u = 0; u < read.UserFonts.Count(); ++u)
        EXPECT_EQ(*read.UserFonts.Get(u), f.userFonts[u]) << "user font " << u;
    EXPECT_EQ(read.UseFormatSpeech, f.useSpeech);
    EXPECT_EQ(read.UseFormatComment, f.useComment);
    EXPECT_EQ(read.Title, f.title);
    EXPECT_EQ(other.Text(), edit.Text()) << "ParseHeader changed the text";
}

const std::vector<TFont> StartingFonts = {
    MakeFont("Arial", 12, 0, clBlack),  MakeFont("Arial", 20, 0, clBlack),
    MakeFont("Arial", 12, 0, clYellow), MakeFont("Arial", 12, 0, clBlack),
    MakeFont("Arial", 12, 0, clBlack),  MakeFont("Arial", 12, fsItalic, clBlue)};

const std::vector<TFont> StyledFonts = {
    MakeFont("Times New Roman", 11, fsBold | fsItalic | fsUnderline, 0x123456),
    MakeFont("Verdana", 28, fsBold, 0x0000ff),
    MakeFont("Comic Sans MS", 12, fsItalic, 0x1000000), // needs seven digits
    MakeFont("Courier New", 8, fsUnderline, clWhite),
    MakeFont("Courier New", 9, 0, 0xabcdef),
    MakeFont("Georgia", 14, fsItalic | fsUnderline, clSilver)};

INSTANTIATE_TEST_SUITE_P(
    Fields, RoundTrip,
    testing::Values(HeaderFields{"StartingValues",
                                 "New Author",
                                 0.0f,
                                 0.0f,
                                 0,
                                 StartingFonts,
                                 {},
                                 true,
                                 true,
                                 "New QOR-File"},
                    HeaderFields{"EverythingSet",
                                 "Thirty characters \xA7 of authors", // exactly 30 bytes
                                 4.25f,
                                 4.2f,
                                 255,
                                 StyledFonts,
                                 {MakeFont("Times New Roman", 14, fsBold, clRed),
                                  MakeFont("Wingdings", 30, fsItalic, 0x00ff00)},
                                 false,
                                 false,
                                 "Chapter < One \xA7 \"quoted\""},
                    HeaderFields{"EmptyTexts",
                                 "",
                                 9.9f,
                                 9.9f,
                                 1,
                                 StyledFonts,
                                 {MakeFont("Arial", 10, 0, clBlack)},
                                 true,
                                 false,
                                 ""}),
    [](const testing::TestParamInfo<HeaderFields>& info) { return std::string(info.param.name); });

// --- ParseHeader errors ----------------------------------------------------------

struct HeaderErrorCase {
    const char* name;
    Lines text;
    const char* message;
};

void PrintTo(const HeaderErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderErrors : public StoryHeader, public testing::WithParamInterface<HeaderErrorCase> {};

TEST_P(HeaderErrors, RaiseStoryFileErrorWithItsMessage) {
    edit.SetText(Join(GetParam().text));
    const std::string before = edit.Text();
    try {
        doc.ParseHeader();
        FAIL() << "no error raised";
    } catch (const EQORFileError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(edit.Text(), before);
}

const char* const InvalidType = "Invalid File Type!";
const char* const Unreadable = "Version unreadable!";
const char* const Newer = "Version incompartible! QOR-File is newer than viewer!";
const char* const DataInvalid = "Fields in Data-Header invalid!";
const char* const SpeechCorrupt = "Control-Section >UseFormatSpeech< corrupted!";
const char* const CommentCorrupt = "Control-Section >UseFormatComment< corrupted!";

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderErrors,
    testing::Values(
        HeaderErrorCase{"EmptyText", {}, InvalidType},
        HeaderErrorCase{"NoMagicWord", {"XYZ 4,0", "<BODY>"}, InvalidType},
        HeaderErrorCase{"MagicWordLowerCase", {"qor 4,0"}, InvalidType},
        HeaderErrorCase{"MagicWordOnlyOnLine1", {"", "QOR 4,0"}, InvalidType},
        HeaderErrorCase{"VersionWithoutComma", {"QOR V4"}, Unreadable},
        HeaderErrorCase{"VersionOnlyBlanks", {"QOR V \t "}, Unreadable},
        HeaderErrorCase{"NewerVersion", {"QOR V4,5"}, Newer},
        HeaderErrorCase{"NewerVersionPadded", {"QOR V  10,0\t"}, Newer},
        HeaderErrorCase{"FileVersionNoNumber", {"QOR 4,0", "<DATA>", "A", "x", "0"}, DataInvalid},
        HeaderErrorCase{
            "FileVersionWithPoint", {"QOR 4,0", "<DATA>", "A", "1.5", "0"}, DataInvalid},
        HeaderErrorCase{"FileModeNoNumber", {"QOR 4,0", "<DATA>", "A", "1,0", "mode"}, DataInvalid},
        HeaderErrorCase{"DataCutShort", {"QOR 4,0", "<DATA>", "A", "1,0"}, DataInvalid},
        HeaderErrorCase{"DataBeforeEnd", {"QOR 4,0", "<DATA>", "A", "<END>"}, DataInvalid},
        HeaderErrorCase{"SpeechWithoutEquals",
                        {"QOR 4,0", "<CONTROLS>", "useformatspeech", "useFormatComment=1"},
                        SpeechCorrupt},
        HeaderErrorCase{"CommentWithoutEquals",
                        {"QOR 4,0", "<CONTROLS>", "useFormatSpeech=1", "UseFormatComment 1"},
                        CommentCorrupt}),
    [](const testing::TestParamInfo<HeaderErrorCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(StoryHeader, ConversionAndTokenErrorsPassThroughUnchanged) {
    const Lines badVersion = {"QOR V4,x"};
    edit.SetText(Join(badVersion));
    EXPECT_THROW(doc.ParseHeader(), EConvertError);

    const Lines badFontColour = {"QOR 4,0", "<FONT>", "Arial/12//zz", "", "", "", "", ""};
    edit.SetText(Join(badFontColour));
    EXPECT_THROW(doc.ParseHeader(), EConvertError);

    const Lines twoFieldUserFont = {"QOR 4,0", "<UFONT>", "Arial/12", "<CONTROLS>"};
    edit.SetText(Join(twoFieldUserFont));
    EXPECT_THROW(doc.ParseHeader(), EAccessViolation);

    // A block that runs to the end reads an empty line, which is no descriptor.
    const Lines userFontsToEnd = {"QOR 4,0", "<UFONT>", "Arial/12//000000"};
    edit.SetText(Join(userFontsToEnd));
    EXPECT_THROW(doc.ParseHeader(), EConvertError);
    const Lines fontsToEnd = {"QOR 4,0", "<FONT>", "Arial/12//000000"};
    edit.SetText(Join(fontsToEnd));
    EXPECT_THROW(doc.ParseHeader(), EConvertError);
}

TEST_F(StoryHeader, FieldsReadBeforeAFailureKeepTheirNewValues) {
    edit.SetText(Join({"QOR 4,0", "<TITLE>", "New title", "<DATA>", "Reader", "2,5", "bad",
                       "<CONTROLS>", "useFormatSpeech=0"}));
    EXPECT_THROW(doc.ParseHeader(), EQORFileError);
    EXPECT_EQ(doc.Title, "New title");
    EXPECT_EQ(doc.Author, "Reader");
    EXPECT_EQ(doc.FileVersion, 2.5f);
    EXPECT_EQ(doc.FileMode, 0);
    EXPECT_TRUE(doc.UseFormatSpeech) << "a field after the failure changed";
}

// --- ParseHeader edge cases ----------------------------------------------------------

TEST_F(StoryHeader, VersionLinePassesWhenNotNewer) {
    for (const char* first : {"QOR 4,0", "QOR V4,0", "QOR V3,5", "QOR V\t 4,0 \x01", "xQORx"}) {
        edit.SetText(Join({first}));
        EXPECT_NO_THROW(doc.ParseHeader()) << first;
    }
    doc.Version = 5.0f;
    edit.SetText(Join({"QOR V4,5"}));
    EXPECT_NO_THROW(doc.ParseHeader());
}

TEST_F(StoryHeader, DataBlockCutsAuthorAndKeepsLowBitsOfMode) {
    const std::string longAuthor(40, 'a');
    struct {
        std::string mode;
        std::uint8_t expected;
    } const cases[] = {{"300", 44}, {"255", 255}, {"-1", 255}, {"256", 0}, {" 12", 12}};
    for (const auto& c : cases) {
        edit.SetText(Join({"QOR 4,0", "<DATA>", longAuthor, "1,5", c.mode}));
        doc.ParseHeader();
        EXPECT_EQ(doc.Author, std::string(30, 'a'));
        EXPECT_EQ(doc.FileVersion, 1.5f);
        EXPECT_EQ(doc.FileMode, c.expected) << c.mode;
    }
}

TEST_F(StoryHeader, ControlSwitchesReadTheValueAfterTheFirstEquals) {
    struct {
        const char* speech;
        const char* comment;
        bool speechAfter;
        bool commentAfter;
    } const cases[] = {
        {"UseFormatSpeech = 10", "useformatcomment=0", true, false},
        {"useformatspeech=0", "USEFORMATCOMMENT=yes1", false, true},
        {"useFormatSpeech=0=1", "useFormatComment==", true, false},
        {"speech=0", "comment=0", false, true}, // no key: the switch stays
    };
    for (const auto& c : cases) {
        doc.UseFormatSpeech = false;
        doc.UseFormatComment = true;
        edit.SetText(Join({"QOR 4,0", "<CONTROLS>", c.speech, c.comment}));
        doc.ParseHeader();
        EXPECT_EQ(doc.UseFormatSpeech, c.speechAfter) << c.speech;
        EXPECT_EQ(doc.UseFormatComment, c.commentAfter) << c.comment;
    }
}

TEST_F(StoryHeader, ControlsBlockCutShortStopsAtTheEnd) {
    doc.UseFormatComment = false;
    edit.SetText(Join({"QOR 4,0", "<CONTROLS>", "useFormatSpeech=0"}));
    doc.ParseHeader();
    EXPECT_FALSE(doc.UseFormatSpeech);
    EXPECT_FALSE(doc.UseFormatComment);
}

TEST_F(StoryHeader, UserFontBlockIsReplacedOnEveryParse) {
    AddUserFont(Arial12);
    edit.SetText(Join({"QOR 4,0", "<UFONT>", "A/10//000000", "B/11/B/0000ff", "<CONTROLS>",
                       "useFormatSpeech=1", "useFormatComment=1", "<BODY>", "<END>"}));
    doc.ParseHeader();
    doc.ParseHeader();
    ASSERT_EQ(doc.UserFonts.Count(), 2);
    EXPECT_EQ(*doc.UserFonts.Get(0), MakeFont("A", 10, 0, clBlack));
    EXPECT_EQ(*doc.UserFonts.Get(1), MakeFont("B", 11, fsBold, clRed));

    edit.SetText(
        Join({"QOR 4,0", "<UFONT>", "<CONTROLS>", "useFormatSpeech=1", "useFormatComment=1"}));
    doc.ParseHeader();
    EXPECT_TRUE(doc.UserFonts.IsEmpty());
}

TEST_F(StoryHeader, MissingSectionsKeepTheirFields) {
    AddUserFont(Arial12);
    doc.Author = "Kept";
    doc.Title = "Kept title";
    edit.SetText(Join({"QOR 4,0", "<BODY>", "text", "<END>"}));
    doc.ParseHeader();
    EXPECT_EQ(doc.Author, "Kept");
    EXPECT_EQ(doc.Title, "Kept title");
    EXPECT_EQ(doc.UserFonts.Count(), 1);
}

TEST_F(StoryHeader, TagLinesInTheBodyAreReadUntilEnd) {
    edit.SetText(Join({"QOR 4,0", "<TITLE>", "First", "<BODY>", "Once", "<TITLE>", "Chapter 2",
                       "<END>", "<TITLE>", "After end"}));
    doc.ParseHeader();
    EXPECT_EQ(doc.Title, "Chapter 2");
}

TEST_F(StoryHeader, UnknownTagLineKeepsTheSection) {
    // "<x>" is a tag line of no section: the DATA section is still open after it.
    edit.SetText(Join({"QOR 4,0", "<DATA>", "<x>", "Author", "3,0", "3"}));
    doc.ParseHeader();
    EXPECT_EQ(doc.Author, "Author");
    EXPECT_EQ(doc.FileMode, 3);
}

} // namespace
} // namespace qor
