/*
 * Checks what the story checker reports, from single lines up to whole files. Samples written with
 * "§" go through Ansi into one-byte text, then into CheckStoryLines for markers, links, keys and
 * choice ends, into CheckStory for a file with its header, or into CheckStoryFlow for where
 * reading can lead. The findings are compared as whole lists, so their number and order count too.
 * The tables give line, kind and message; columns, lengths and paths have tests of their own. Some
 * expected header messages are taken through MessageOf from the code that throws them.
 */
#include "AnsiText.h"
#include "core/Errors.h"
#include "core/FontDescriptor.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryCheck.h"
#include "core/StoryFlow.h"
#include "core/StorySyntax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Failures show findings as the command line prints them.
static void PrintTo(const TStoryFinding& f, std::ostream* os) {
    *os << f.Line << (f.Kind == TFindingKind::Error ? ": error: " : ": warning: ") << f.Message;
}

namespace {

using test::Ansi;

// The checker works on text where "§" is one byte, so the samples are converted before they are
// passed in; otherwise its commands would start with two bytes.
std::vector<std::string> AnsiLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(Ansi(line));
    return out;
}

// Messages can quote "§" or a name from the story, so the expected text is converted like the
// lines. Column, length and path are not given here.
TStoryFinding Error(int line, std::string_view message) {
    return {line, TFindingKind::Error, Ansi(message)};
}
TStoryFinding Warning(int line, std::string_view message) {
    return {line, TFindingKind::Warning, Ansi(message)};
}

struct LinesCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<TStoryFinding> expected;
};

class CheckStoryLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CheckStoryLinesTest, FindsWhatIsBroken) {
    const std::vector<std::string> lines = AnsiLines(GetParam().lines);
    EXPECT_EQ(CheckStoryLines(lines), GetParam().expected);
}

// Kept unconverted, since Warning passes it through Ansi wherever it is used.
const std::string MissingSelectEnd = "§SELECT without a closing §& line";

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStoryLinesTest,
    ::testing::Values(
        LinesCase{"EveryTargetKindResolves",
                  {"$$Forest", "$$Cave", "§SELECT What will you do?", "§POS Go north ?= Cave #N",
                   "§POS Read ?= %%OPEN <C:\\Stories\\letter.qor> #L", "§POS Close ?= %%CLOSE",
                   "§POS Quit ?= %%END #Q", "§POS Back ?= . #B", "§POS  ?= Forest", "§&"},
                  {}},
        LinesCase{"MissingMarkersNamedWithoutTheirKey",
                  {"$$Forest", "§SELECT Where?", "§POS North ?= Cave #N", "§POS South ?= Forest",
                   "§POS Up ?= forest", "§&"},
                  {Error(3, "link to missing marker 'Cave'"),
                   Error(5, "link to missing marker 'forest'")}},
        LinesCase{"MalformedCommandsAreNoCommands",
                  {"§SELECT Go?", "§POS Open ?= %%OPEN <x.qor", "§POS Stop ?= %%STOP",
                   "§POS Empty ?= ", "§&"},
                  {Error(2, "link to missing marker '%%OPEN <x.qor'"),
                   Error(3, "link to missing marker '%%STOP'"),
                   Error(4, "link to missing marker ''")}},
        LinesCase{"EmptyMarkerAndMarkerLookingLikeAKey",
                  {"$$", "$$Room #B", "§SELECT Go?", "§POS Empty ?= ", "§POS Room ?= Room #B",
                   "§POS Room key ?= Room #B #R", "§&"},
                  {}},
        // The marker list drops a line's first two characters wherever its "$$" is.
        LinesCase{"MarkersAsTheMarkerListGivesThem",
                  {" $$Intro", "text $$Hall", "§SELECT Go?", "§POS A ?= Intro", "§POS B ?= $Intro",
                   "§POS C ?= xt $$Hall", "§&"},
                  {Error(4, "link to missing marker 'Intro'")}},
        LinesCase{"OptionWithoutTarget",
                  {"§SELECT Go?", "§POS Nowhere", "§POS Also ?=", "§&"},
                  {Warning(2, "option without a target after ' ?= '"),
                   Warning(3, "option without a target after ' ?= '")}},
        LinesCase{"MarkerDefinedThreeTimes",
                  {"$$A", "$$B", "$$A", "text", "$$A"},
                  {Warning(3, "marker 'A' defined twice, first at line 1"),
                   Warning(5, "marker 'A' defined twice, first at line 1")}},
        LinesCase{"SelectClosedOnItsOwnLineOrLater",
                  {"§SELECT One?", "§POS A ?= .", "§&", "§SELECT Two? §&", "x§SELECT Three?",
                   "§&rest of the line"},
                  {}},
        LinesCase{"SelectLeftOpen",
                  {"§SELECT One?", "§POS A ?= .", "§SELECT Two?", "§&", "§& stray",
                   "§SELECT Three?", "§POS B ?= ."},
                  {Warning(1, MissingSelectEnd), Warning(6, MissingSelectEnd)}},
        // Keys count per choice, in either case; a suffix that is part of a marker's
        // name is no key.
        LinesCase{"KeyTakenTwiceInOneChoice",
                  {"$$Forest", "$$Room #B", "§SELECT Go?", "§POS North ?= Forest #Y",
                   "§POS South ?= . #N", "§POS Stop ?= %%END #Y", "§POS Low ?= . #n",
                   "§POS Room ?= Room #B", "§POS Back ?= . #B", "§POS Up ?= Gone #Y", "§&",
                   "§SELECT Again?", "§POS Yes ?= Forest #Y", "§POS Plain ?= .", "§POS Plain ?= .",
                   "§&", "§POS Stray ?= . #Y"},
                  {Error(6, "key 'Y' used twice in one choice, first at line 4"),
                   Error(7, "key 'n' used twice in one choice, first at line 5"),
                   Error(10, "key 'Y' used twice in one choice, first at line 4"),
                   Error(10, "link to missing marker 'Gone'")}},
        LinesCase{"FindingsInLineOrder",
                  {"$$X", "§SELECT Go?", "§POS A ?= Y", "$$X"},
                  {Warning(2, MissingSelectEnd), Error(3, "link to missing marker 'Y'"),
                   Warning(4, "marker 'X' defined twice, first at line 1")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckStoryLinesTest, ASecondKeyIsMarkedAtItsSuffix) {
    // The third line is indented so that a column counted from the start of the command would
    // miss. Counted from 1, its "#K" stands at column 19 with length 2.
    const std::vector<std::string> lines =
        AnsiLines({"§SELECT Go?", "§POS A ?= . #K", "  §POS B ?= %%END #K", "§&"});
    const std::vector<TStoryFinding> findings = CheckStoryLines(lines);
    // An assertion that stops the test, because the next check reads findings[0].
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(lines[2].substr(std::size_t(findings[0].Column - 1), std::size_t(findings[0].Length)),
              "#K");
}

TEST(ChoiceBlocksTest, EachSelectRunsToItsCloseOrTheNextSelect) {
    struct TCase {
        std::vector<std::string> Lines;
        std::vector<std::pair<int, int>> Blocks; // first and last line
        std::vector<bool> Closed;
    };
    const TCase cases[] = {
        {{"text", "§SELECT Go?", "§POS A ?= .", "§&", "more"}, {{2, 4}}, {true}},
        // The second choice starts before the first is closed; the last never is.
        {{"§SELECT A", "§POS x ?= .", "§SELECT B", "§POS y ?= .", "§&", "§SELECT C", "end"},
         {{1, 2}, {3, 5}, {6, 7}},
         {false, true, false}},
        // A close on the select's own line, after it, closes it there.
        {{"§SELECT A §&", "after"}, {{1, 1}}, {true}},
        {{"§& alone", "no choice"}, {}, {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::pair<int, int>> blocks;
        std::vector<bool> closed;
        // The blocks are taken apart into two plain lists, so that a failure shows whether the
        // lines or the closing went wrong.
        for (const TChoiceBlock& block : ChoiceBlocksOf(AnsiLines(c.Lines))) {
            blocks.push_back({block.First, block.Last});
            closed.push_back(block.Closed);
        }
        EXPECT_EQ(blocks, c.Blocks) << c.Lines.front();
        EXPECT_EQ(closed, c.Closed) << c.Lines.front();
    }
}

// A complete header whose lines a case may replace.
std::vector<std::string> HeaderLines() {
    return {"QOR 4,0",
            "<DATA>",
            "Author",
            "1,0",
            "0",
            "<FONT>",
            "Arial/12//00ff00",
            "Arial/20/B/ffff00",
            "Arial/12//00ffff",
            "Arial/12/B/0000ff",
            "Arial/12//0000ff",
            "Arial/12/I/ff0000",
            "<UFONT>",
            "Arial/14/B/ff00ff",
            "<CONTROLS>",
            "useFormatSpeech=1",
            "useFormatComment=1",
            "<TITLE>",
            "Title",
            "<BODY>"};
}

// Each line is converted and followed by the break, the last one included, so the text ends in a
// line break.
std::string Join(const std::vector<std::string>& lines, std::string_view lineBreak) {
    std::string text;
    for (const std::string& line : lines)
        text += Ansi(line) + std::string(lineBreak);
    return text;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. If nothing is
// thrown the result is "(no error)", which then fails the comparison visibly; an exception not
// derived from std::exception passes through.
std::string MessageOf(void (*fail)()) {
    try {
        fail();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

struct HeaderCase {
    const char* name;
    std::vector<std::pair<int, std::string>> replaced; // 0-based line, new text
    int lineCount;                                     // keep the first lines only; 0 all
    int expectedLine;
    std::string expectedMessage;
};

class CheckStoryHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Each sample is also run with LF and CR line breaks, which the control splits alike.
TEST_P(CheckStoryHeaderTest, PlacesTheHeaderErrorOnItsLine) {
    std::vector<std::string> lines = HeaderLines();
    for (const auto& [line, text] : GetParam().replaced)
        lines[static_cast<std::size_t>(line)] = text;
    // A shortened sample gets no body, since the point is that the text ends inside the header.
    // The others end in a body line and "<END>" that bring no findings of their own.
    if (GetParam().lineCount > 0)
        lines.resize(static_cast<std::size_t>(GetParam().lineCount));
    else
        lines.insert(lines.end(), {"Body", "<END>"});
    for (const std::string_view lineBreak : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::Message() << "line break " << int(lineBreak.back()));
        const std::vector<TStoryFinding> expected = {
            {GetParam().expectedLine, TFindingKind::Error, GetParam().expectedMessage}};
        // The list holds one entry, so any further finding, for instance about the body, fails the
        // case as well.
        EXPECT_EQ(CheckStory(Join(lines, lineBreak)), expected);
    }
}

// UserFontsToTheEnd keeps 14 lines, the last being the one entry under "<UFONT>". With no
// "<CONTROLS>" to end the block, the next entry read is empty and gives the message of DecodeFont
// for an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStoryHeaderTest,
    ::testing::Values(
        HeaderCase{"NoMagicWord", {{0, "XYZ 4,0"}}, 0, 1, "Invalid File Type!"},
        HeaderCase{"NewerVersion",
                   {{0, "QOR V4,5"}},
                   0,
                   1,
                   "Version incompartible! QOR-File is newer than viewer!"},
        HeaderCase{"BadFileVersion", {{3, "one"}}, 0, 4, "Fields in Data-Header invalid!"},
        HeaderCase{"BadFileMode", {{4, "x"}}, 0, 5, "Fields in Data-Header invalid!"},
        HeaderCase{"BadFontSize", {{9, "Arial/big/B/0000ff"}}, 0, 10, MessageOf([] {
                       // Decoding the same bad entry gives the expected text, so this checks that
                       // the message of DecodeFont reaches the finding unchanged.
                       TFont font;
                       DecodeFont(font, "Arial/big/B/0000ff");
                   })},
        HeaderCase{"CorruptCommentSwitch",
                   {{16, "useFormatComment 1"}},
                   0,
                   17,
                   "Control-Section >UseFormatComment< corrupted!"},
        // The user-font block reads an empty line past the end: the last line is blamed.
        HeaderCase{"UserFontsToTheEnd", {}, 14, 14, MessageOf([] {
                       TFont font;
                       DecodeFont(font, "");
                   })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckStoryTest, EmptyFileIsNoStory) {
    EXPECT_EQ(CheckStory(""), (std::vector<TStoryFinding>{Error(1, "Invalid File Type!")}));
}

TEST(CheckStoryTest, HeaderErrorAndLinksReportedTogetherInLineOrder) {
    std::vector<std::string> lines = HeaderLines();
    lines[3] = "one";
    lines.insert(lines.begin() + 1, "§POS Early ?= Gone");
    lines.insert(lines.end(),
                 {"$$Start", "§SELECT Go?", "§POS A ?= Start", "§POS B ?= End", "§&", "<END>"});
    EXPECT_EQ(CheckStory(Join(lines, "\r\n")),
              (std::vector<TStoryFinding>{Error(2, "link to missing marker 'Gone'"),
                                          Error(5, "Fields in Data-Header invalid!"),
                                          Error(25, "link to missing marker 'End'")}));
}

// The editor refuses to rewrite such a header, and a viewer reads the whole story
// as header. A header error of its own is reported alone.
TEST(CheckStoryTest, NoBodyLineIsAnError) {
    std::vector<std::string> lines = HeaderLines();
    lines.pop_back();
    lines.insert(lines.end(), {"$$Start", "§SELECT Go?", "§POS A ?= Gone", "§&", "<END>"});
    // The expected text is what WriteHeader throws for a text without "<BODY>", so the checker and
    // the editor must agree on the wording.
    const std::string message = MessageOf([] {
        MemoryRichEdit edit;
        edit.SetText("QOR 4,0\r\ntext\r\n");
        TQOREditorRTF(edit).WriteHeader();
    });
    // Makes sure that WriteHeader did throw and that the message is about the body tag, since "(no
    // error)" would not contain it.
    EXPECT_NE(message.find("\"<BODY>\""), std::string::npos) << message;
    EXPECT_EQ(CheckStory(Join(lines, "\r\n")),
              (std::vector<TStoryFinding>{{1, TFindingKind::Error, message},
                                          Error(22, "link to missing marker 'Gone'")}));

    lines[0] = "XYZ";
    EXPECT_EQ(CheckStory(Join(lines, "\n")),
              (std::vector<TStoryFinding>{Error(1, "Invalid File Type!"),
                                          Error(22, "link to missing marker 'Gone'")}));
}

TEST(CheckStoryTest, GoodStoryHasNoFindings) {
    std::vector<std::string> lines = HeaderLines();
    // The option "Stop" is needed: "." reads on after the choice to the end of the story. With
    // "Again" alone, the section would lead only back to itself and be reported as a loop with no
    // way out.
    lines.insert(lines.end(), {"$$Start", "\"Hello\" (quietly)", "§SELECT Go?",
                               "§POS Again ?= Start #A", "§POS Stop ?= . #S", "§&", "<END>"});
    EXPECT_TRUE(CheckStory(Join(lines, "\r\n")).empty());
}

// A story saved as UTF-8 is checked as the Windows-1252 text it stands for: the
// findings quote its names in Windows-1252 like those of any other story.
TEST(CheckStoryTest, StorySavedAsUtf8IsCheckedInWindows1252) {
    std::vector<std::string> lines = HeaderLines();
    // The last but one literal is split before "e", because a hex escape takes in every hex digit
    // that follows and would swallow the letter.
    lines.insert(lines.end(), {"$$H\xC3\xB6hle", "\xC2\xA7SELECT Wohin \xE2\x86\x92 jetzt?",
                               "\xC2\xA7POS Hinein ?= H\xC3\xB6hle",
                               "\xC2\xA7POS Weg ?= Stra\xC3\x9F"
                               "e #W",
                               "\xC2\xA7&", "<END>"});
    // The UTF-8 byte order mark stands before "QOR", and the file type must still be recognised,
    // as no header error is expected.
    std::string utf8 = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
        utf8 += line + "\r\n"; // as it is: Join would make "§" one byte
    // The two bytes C3 9F come back as the single byte DF. The link to "Höhle" resolves, so marker
    // and target are converted alike, and the arrow, which Windows-1252 lacks, brings no finding.
    EXPECT_EQ(CheckStory(utf8), (std::vector<TStoryFinding>{{24, TFindingKind::Error,
                                                             "link to missing marker 'Stra\xDF"
                                                             "e'"}}));
}

TEST(CheckStoryTest, Utf8FileWarningNamesWhatCannotBeStored) {
    const std::string looksLikeUtf8 = "file looks like UTF-8, but stories are Windows-1252 text";
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> warning;
    };
    // A lone A7 or F6 byte is not valid UTF-8, and pure ASCII reads the same either way, so
    // neither is warned about. The euro sign exists in Windows-1252 and is not listed. In the last
    // case the arrow occurs twice but is named once, in order of first appearance, and "ö" is left
    // out because it can be stored.
    const Case cases[] = {
        {"Windows-1252", "QOR 4,0\r\n\xA7SELECT H\xF6hle?\r\n", std::nullopt},
        {"ASCII", "QOR 4,0\r\n", std::nullopt},
        {"UTF-8 that Windows-1252 holds",
         "QOR 4,0\r\n\xC2\xA7SELECT H\xC3\xB6hle \xE2\x82\xAC?\r\n", looksLikeUtf8},
        {"UTF-8 with characters beyond it",
         "\xE2\x86\x92 H\xC3\xB6hle \xE2\x9C\x93\r\n\xE2\x86\x92\r\n",
         looksLikeUtf8 + ", which cannot store '\xE2\x86\x92', '\xE2\x9C\x93'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8FileWarning(c.bytes), c.warning) << c.what;
}

// The flow's findings over a story with the given body lines (line 3 on), each as
// "LINE: KIND: MESSAGE".
std::vector<std::string> FlowFindings(const std::vector<std::string>& body,
                                      const std::string& folder = {}) {
    // Two lines are enough here, as CheckStoryFlow is called directly and the header check of
    // CheckStory does not run.
    std::string text = "QOR 4,0\r\n<BODY>\r\n";
    for (const std::string& line : body)
        text += Ansi(line) + "\r\n";
    text += "<END>\r\n";
    std::vector<std::string> lines;
    for (const std::string_view line : SplitStoryLines(text))
        lines.emplace_back(line);
    std::vector<std::string> printed;
    // The flow and the lines come from the same text, so the line numbers of the one fit the
    // other. An empty folder stands for a story without a place on disk.
    for (const TStoryFinding& f : CheckStoryFlow(TStoryFlow(text), lines, folder))
        printed.push_back(std::to_string(f.Line) +
                          (f.Kind == TFindingKind::Error ? ": error: " : ": warning: ") +
                          f.Message);
    return printed;
}

struct FlowFindingCase {
    const char* name;
    std::vector<std::string> body;
    std::vector<std::string> expected;
};

class CheckStoryFlowTest : public ::testing::TestWithParam<FlowFindingCase> {};

TEST_P(CheckStoryFlowTest, ReportsWithTheShortestPath) {
    std::vector<std::string> expected;
    for (const std::string& line : GetParam().expected)
        expected.push_back(Ansi(line));
    EXPECT_EQ(FlowFindings(GetParam().body), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStoryFlowTest,
    ::testing::Values(
        FlowFindingCase{"ReadingRunsOnIntoTheNextSection", {"$$A", "Text.", "$$B", "More."}, {}},
        FlowFindingCase{"SectionBehindAChoiceThatNothingLinks",
                        {"$$A", "§SELECT Go?", "§POS End ?= %%END", "§&", "$$B", "Text."},
                        {"7: warning: section 'B' is unreachable"}},
        FlowFindingCase{"SectionAfterTheEndOfAChoice",
                        {"$$A", "§SELECT Go?", "§POS On ?= .", "§&", "$$B", "Text."},
                        {}},
        FlowFindingCase{"LoopWithNoWayOut",
                        {"$$A", "§SELECT Go?", "§POS Out ?= %%END", "§POS In ?= B", "§&", "$$B",
                         "§SELECT Round", "§POS On ?= C", "§&", "$$C", "§SELECT Again",
                         "§POS Back ?= B", "§&"},
                        {"8: warning: no way out: sections 'B', 'C' loop forever (path 2)"}},
        FlowFindingCase{"TheStartLeadsOnlyIntoALoop",
                        {"Text.", "§SELECT Go?", "§POS Again ?= Top", "§&", "$$Top", "More.",
                         "§SELECT Round", "§POS On ?= Top", "§&"},
                        {"7: warning: no way out: section 'Top' loops forever (path 1)"}},
        FlowFindingCase{"ChoiceWithNoOptions",
                        {"$$A", "§SELECT Go?", "§POS On ?= .", "§&", "§SELECT Stuck", "§&", "$$B",
                         "§SELECT Never", "§&"},
                        {"7: error: choice with no options (path 1)",
                         "9: warning: section 'B' is unreachable",
                         "10: error: choice with no options"}},
        FlowFindingCase{"OptionDuplicated",
                        {"§SELECT Go?", "§POS On ?= . #A", "§POS On ?= . #B", "§POS Off ?= .", "§&",
                         "§SELECT Again?", "§POS On ?= . #A", "§&"},
                        {"5: warning: option duplicated, first at line 4 (at the start)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckStoryFlowTest, MissingFilesAreSoughtInTheStorysFolder) {
    // Using the address of folder inside its own initialiser is allowed, because only the address
    // is taken and nothing is read.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-flow-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&folder)));
    std::filesystem::create_directories(folder / "Pics");
    // Both streams are temporaries that close at the end of their statement, so the files are on
    // disk before the check looks for them.
    std::ofstream(folder / "part2.qor") << "QOR 4,0";
    std::ofstream(folder / "Pics" / "Door.BMP") << "BM";
    const std::vector<std::string> body = {
        "§IMAGE <pics\\door.bmp> [1/1]", // another case, Windows separators: found
        "§IMAGE <gone.bmp> [1/1]",
        "§IMAGE <C:\\Pictures\\x.bmp> [1/1]", // cannot be told here
        "§SELECT Go?",
        "§POS Next ?= %%OPEN <part2.qor>",
        "§POS Other ?= %%OPEN <part3.qor> #O",
        "§POS Far ?= %%OPEN <C:\\Stories\\x.qor>",
        "§POS Here ?= .",
        "§&",
        "§IMAGE <Pics> [1/1]", // a folder is no picture
    };
    EXPECT_EQ(FlowFindings(body, folder.string()),
              (std::vector<std::string>{
                  Ansi("4: warning: §IMAGE of missing picture 'gone.bmp' (at the start)"),
                  "8: warning: %%OPEN of missing file 'part3.qor' (path 2)",
                  Ansi("12: warning: §IMAGE of missing picture 'Pics' (path 4)")}));
    // Without the story's folder (a story not saved yet) nothing is sought.
    EXPECT_TRUE(FlowFindings(body).empty());
    // The checks above are EXPECT ones, which let the test go on after a failure, so the folder is
    // removed then too.
    std::filesystem::remove_all(folder);
}

TEST(CheckStoryFlowTest, AFindingCarriesItsPathAndMarksItsText) {
    std::vector<std::string> lines = HeaderLines();
    lines.insert(lines.end(),
                 {"$$Start", "§SELECT Go?", "§POS A ?= Loop", "§POS B ?= %%END", "§&", "$$Loop",
                  "§SELECT Again", "§POS Again ?= Loop", "§&", "$$Alone", "<END>"});
    const std::vector<TStoryFinding> findings = CheckStory(Join(lines, "\r\n"));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Line, 26);
    EXPECT_EQ(findings[0].Message, "no way out: section 'Loop' loops forever (path 1)");
    // Path holds the same option numbers as the message, as a list a program can follow. The
    // unreachable section has none, since no row of choices leads there.
    EXPECT_EQ(findings[0].Path, (std::optional<std::vector<int>>{{1}}));
    EXPECT_EQ(findings[1].Line, 30);
    EXPECT_EQ(findings[1].Message, "section 'Alone' is unreachable");
    EXPECT_FALSE(findings[1].Path.has_value());
    EXPECT_EQ(findings[1].Column, 1);
    EXPECT_EQ(findings[1].Length, 7); // the whole marker
}

} // namespace
} // namespace qor
