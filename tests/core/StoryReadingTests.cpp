// What the reader sees of small stories, written as one line per item: plain text
// bare, speech S[..], comments C[..], user font n Un[..], a title T[..] and a
// picture I[path x/y $colour]; items are joined by " | ".
#include "AnsiText.h"
#include "core/StoryReading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::Ansi;

// A story with the given body lines after a short header; the body starts at line 2.
std::string Story(const std::vector<std::string>& body, const char* lineEnd = "\r\n") {
    std::string text = std::string("QOR 4,0") + lineEnd + "<BODY>" + lineEnd;
    for (const std::string& line : body)
        text += Ansi(line) + lineEnd;
    return text + "<END>" + lineEnd;
}

// Line numbers are not written out, so items that differ only in Line or in a span's Line look the
// same here; they need a check of their own.
std::string Shown(const TReaderItem& item) {
    if (item.Kind == TReaderItem::TKind::Image) {
        // color stays empty without a transparent colour, so not even the blank is added, as in
        // "I[z.bmp 5/6]". %06X pads with zeros and writes capitals: $0000FF keeps its zeros and
        // $ff0000 comes out as $FF0000.
        char color[16] = "";
        if (item.Transparent)
            std::snprintf(color, sizeof color, " $%06X", static_cast<unsigned>(*item.Transparent));
        return "I[" + item.ImagePath + " " + std::to_string(item.X) + "/" + std::to_string(item.Y) +
               color + "]";
    }
    std::string text;
    // Spans are joined with nothing between them, so a blank in the result comes from a span's own
    // text. Two speech spans in a row stay visible as S[..]S[..], while the border between two
    // plain spans is lost.
    for (const TReaderSpan& span : item.Spans) {
        switch (span.Font) {
        case TReaderFont::Plain:
            text += span.Text;
            break;
        case TReaderFont::Speech:
            text += "S[" + span.Text + "]";
            break;
        case TReaderFont::Comment:
            text += "C[" + span.Text + "]";
            break;
        case TReaderFont::User:
            // UserFont counts from zero and the tag in the story from one, so the text after §$1
            // has UserFont 0 and is shown as U1[..].
            text += "U" + std::to_string(span.UserFont + 1) + "[" + span.Text + "]";
            break;
        case TReaderFont::Title:
            text += "T[" + span.Text + "]";
            break;
        }
    }
    return text;
}

std::string Shown(const std::vector<TReaderItem>& items) {
    std::string text;
    // The separator is added once something has been written, so the first item has none before it
    // and an empty list gives "".
    for (const TReaderItem& item : items)
        text += (text.empty() ? "" : " | ") + Shown(item);
    return text;
}

// Body and Expected are source literals. Both go through Ansi before they are compared, so a § has
// the same bytes on either side.
struct TReadCase {
    const char* Name;
    std::vector<std::string> Body;
    std::string Expected;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in the one that
// holds TReadCase. It makes a failure show the case's name instead of a dump of the object.
void PrintTo(const TReadCase& c, std::ostream* out) {
    *out << c.Name;
}

class StoryReadingTest : public ::testing::TestWithParam<TReadCase> {};

// The whole text read at once, by both readers (on their own colouring and on the
// flow's), with CR LF and with LF line ends.
TEST_P(StoryReadingTest, ShowsWhatTheReaderSees) {
    const TReadCase& c = GetParam();
    for (const char* lineEnd : {"\r\n", "\n"}) {
        // Both line ends run inside one test, so the trace is what tells them apart in a failure
        // message.
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        const std::string text = Story(c.Body, lineEnd);
        // The flow comes first because the second reader is built on it, and its BodyEnd closes
        // the range for both readers.
        const TStoryFlow flow(text, 2);
        const TStoryReader own(text, 2);
        const TStoryReader shared(text, flow);
        // The range starts at 0, ahead of the body, yet no expected text holds a header line, so
        // the reader has to pass over them. Without a page size, one call must reach BodyEnd.
        const TReaderPage page = own.Read(0, flow.BodyEnd());
        EXPECT_EQ(Shown(page.Items), Ansi(c.Expected));
        EXPECT_EQ(page.Next, flow.BodyEnd());
        EXPECT_EQ(Shown(shared.Read(0, flow.BodyEnd()).Items), Ansi(c.Expected));
    }
}

// When lines join into a paragraph, the blank goes before the later line and takes that line's
// font, as in S[ "and went]. A remark does not end the paragraph ("Before after."), but a marker
// or a choice block does. §$9 loses its tags and leaves plain text. A picture with a malformed
// place is kept at 0/0, and a colour that is not six hex digits is dropped without losing the
// picture. The names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Stories, StoryReadingTest,
    ::testing::Values(
        TReadCase{"ParagraphsAndBlankLines",
                  {"Once upon", "a time.", "", "  ", "The end."},
                  "Once upon a time. | The end."},
        TReadCase{"SpeechAndComments",
                  {"He said \"Hello\" (softly)", "\"and went", "on\" out."},
                  "He said S[\"Hello\"] C[(softly)]S[ \"and went]S[ on\"] out."},
        TReadCase{"UserFontTagsHidden",
                  {"A §$1big§% word, §$2other§% and §$9none§% here."},
                  "A U1[big ]word, U2[other ]and none here."},
        TReadCase{
            "AnUnclosedSpanRunsOnAcrossLines", {"§$2all", "the rest"}, "U2[all]U2[ the rest]"},
        TReadCase{"RemarksMarkersAndStatementsHidden",
                  {"Before", "// a note", "after.", "$$Place", "Next", "§SELECT Go?",
                   "§POS On ?= Place", "§&", "Last"},
                  "Before after. | Next | Last"},
        TReadCase{"ALoneSectionSignIsText", {"§ 5 and §x"}, "§ 5 and §x"},
        TReadCase{"Title", {"Text", "§TITLE Chapter One", "More"}, "Text | T[Chapter One] | More"},
        TReadCase{"Images",
                  {"§IMAGE <C:\\pics\\door.bmp> [120/45]", "§IMAGE <door.bmp> [1/2] $0000FF",
                   "  §IMAGE <x.bmp> [3/4] $ff0000", "§IMAGE <broken.bmp", "§IMAGE <y.bmp> [a/b]",
                   "§IMAGE <z.bmp> [5/6] $GG0000", "§IMAGE <w.bmp> [7/8] $12345"},
                  "I[C:\\pics\\door.bmp 120/45] | I[door.bmp 1/2 $0000FF] | I[x.bmp 3/4 $FF0000] | "
                  "I[broken.bmp 0/0] | I[y.bmp 0/0] | I[z.bmp 5/6] | I[w.bmp 7/8]"}),
    [](const ::testing::TestParamInfo<TReadCase>& info) { return std::string(info.param.Name); });

// TEST does not use the fixture class of the same name, so GetParam is not available here. The
// names do not clash, because the parameterised suite is registered as Stories/StoryReadingTest.
TEST(StoryReadingTest, HeaderIsNotShown) {
    const std::string text = "QOR 4,0\r\n<DATA>\r\nAuthor\r\n1,0\r\n0\r\n<TITLE>\r\nMy Story\r\n"
                             "<BODY>\r\nFirst words\r\n<END>\r\nafter the end\r\n";
    const TStoryReader reader(text, 0);
    // The end, 100, lies far past the last line, 10. Such a range still gives just the body,
    // without the text that follows <END>.
    EXPECT_EQ(Shown(reader.Read(0, 100).Items), "First words");
}

// A click on shown text finds its story line through these.
TEST(StoryReadingTest, ItemsAndSpansNameTheirLines) {
    const std::string text = Story({"$$Start", "Once \"upon", "a\" time.", "// note", "",
                                    "§TITLE Two", "§IMAGE <p.bmp> [1/2]", "End (of it)"});
    const TStoryReader reader(text, 0);
    const std::vector<TReaderItem> items = reader.Read(0, 100).Items;
    std::vector<std::string> lines;
    for (const TReaderItem& item : items) {
        std::string entry = std::to_string(item.Line) + ":";
        for (const TReaderSpan& span : item.Spans)
            entry += " " + std::to_string(span.Line);
        lines.push_back(entry);
    }
    // The body starts at line 2: the paragraph at 3 (its spans at 3, 3, 4, 4), the
    // title at 7, the picture at 8, the last paragraph at 9 (two spans).
    EXPECT_EQ(lines, (std::vector<std::string>{"3: 3 3 4 4", "7: 7", "8:", "9: 9 9"}));
}

TEST(StoryReadingTest, PagesContinueExactlyWhereTheyStopped) {
    std::vector<std::string> body;
    // Each of the seven rounds gives a paragraph, rounds 1 and 4 add a title, and rounds 2 and 5 a
    // picture: 7 + 2 + 2 = 11 items. The blank lines and markers in the other rounds keep
    // neighbouring paragraphs from joining.
    for (int i = 0; i < 7; ++i) {
        body.push_back("Paragraph " + std::to_string(i));
        body.push_back(i % 3 == 1 ? "§TITLE Part " + std::to_string(i) : "");
        body.push_back(i % 3 == 2 ? "§IMAGE <p" + std::to_string(i) + ".bmp> [1/1]"
                                  : "$$M" + std::to_string(i));
    }
    const std::string text = Story(body);
    const TStoryReader reader(text, 0);
    const TStoryFlow flow(text);
    // One read without a page size is the yardstick that the joined pages must match.
    const std::vector<TReaderItem> whole = reader.Read(flow.BodyFirst(), flow.BodyEnd()).Items;
    ASSERT_EQ(whole.size(), 11u);
    for (std::size_t pageSize : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(pageSize);
        std::vector<TReaderItem> items;
        int at = flow.BodyFirst();
        for (int pages = 0; at < flow.BodyEnd(); ++pages) {
            // A reader that stopped moving on would loop here for ever, as a failed EXPECT_GT
            // below does not leave the loop. Eleven items at one per page stay well under 20.
            ASSERT_LT(pages, 20);
            const TReaderPage page = reader.Read(at, flow.BodyEnd(), pageSize);
            EXPECT_LE(page.Items.size(), pageSize);
            EXPECT_GT(page.Next, at);
            items.insert(items.end(), page.Items.begin(), page.Items.end());
            // Next is a story line, not an item count, so it can be passed straight back as the
            // start of the next read.
            at = page.Next;
        }
        EXPECT_EQ(Shown(items), Shown(whole));
    }
}

// A play written as the stretches read, the choices offered and the ending.
std::string Played(const std::string& text, const TFlowPath& path) {
    // The stops carry line ranges and block numbers of this flow, so the play, the reader and the
    // block lookup must all use the same one.
    const TStoryFlow flow(text);
    const TStoryReader reader(text, flow);
    const TPlay play = PlayPath(flow, path);
    std::string shown;
    for (const TFlowStop& stop : play.Stops) {
        const TStretch stretch = StretchOf(stop);
        // The braces are written even when the stretch holds nothing to show, so a choice that
        // leads straight to an ending gives "{} END".
        shown += "{" + Shown(reader.Read(stretch.Begin, stretch.End).Items) + "} ";
        // The kind decides which other fields of the stop are used: Block for a choice, Ending and
        // File for an ending. File follows the ending's name without a blank, hence
        // "OPENother.qor".
        switch (stop.Kind) {
        case TFlowStop::TKind::Choice:
            shown += reader.Prompt(flow.Blocks()[stop.Block]) + "? ";
            break;
        case TFlowStop::TKind::Ending:
            shown += std::string(EndingKindName(stop.Ending)) + stop.File + " ";
            break;
        case TFlowStop::TKind::Nowhere:
            shown += "nowhere ";
            break;
        }
    }
    return shown + "dropped " + std::to_string(play.Dropped);
}

// A path entry is the number of the option taken, counted from 1 in the order of its block. {2, 1}
// takes Garden in the hall and then Back in the garden.
struct TPlayCase {
    const char* Name;
    TFlowPath Path;
    std::string Expected;
};

// The hall's block has a target of each kind, and "Nowhere" has no marker in the list. Tests below
// edit copies by position ("Flowers." is at 13, "§POS On" at 16), so a line added here moves the
// places they change.
const std::vector<std::string> PlayStory = {
    "Opening words.",
    "$$Hall",
    "The hall.",
    "§SELECT Where to",
    "§POS Stay ?= .",
    "§POS Garden ?= Garden #G",
    "§POS Quit ?= %%END",
    "§POS Shut ?= %%CLOSE",
    "§POS Away ?= %%OPEN <other.qor>",
    "§POS Lost ?= Nowhere",
    "§&",
    "After the choice.",
    "$$Garden",
    "Flowers.",
    "§SELECT Again",
    "§POS Back ?= Hall",
    "§POS On ?= .",
    "§&",
    "The end of the text.",
};

class StoryPlayTest : public ::testing::TestWithParam<TPlayCase> {};

TEST_P(StoryPlayTest, PlaysThePath) {
    EXPECT_EQ(Played(Story(PlayStory), GetParam().Path), Ansi(GetParam().Expected));
}

// The dropped count is the number of path entries that could not be followed. The hall has six
// options, so {7, 1} fails at its first entry, stays at that choice and drops 2. {3, 1} uses the 3
// to reach END, where the 1 has nothing to choose from, and drops 1.
INSTANTIATE_TEST_SUITE_P(
    Paths, StoryPlayTest,
    ::testing::Values(
        // Reading runs on from the start through the marker into the hall.
        TPlayCase{"Start", {}, "{Opening words. | The hall.} Where to? dropped 0"},
        // "." goes on after the block and falls through into the next section.
        TPlayCase{"TerminatorAndFallThrough",
                  {1},
                  "{Opening words. | The hall.} Where to? {After the choice. | Flowers.} Again? "
                  "dropped 0"},
        TPlayCase{"LinkAndBack",
                  {2, 1},
                  "{Opening words. | The hall.} Where to? {Flowers.} Again? {The hall.} Where to? "
                  "dropped 0"},
        TPlayCase{"End", {3}, "{Opening words. | The hall.} Where to? {} END dropped 0"},
        TPlayCase{"Close", {4}, "{Opening words. | The hall.} Where to? {} CLOSE dropped 0"},
        TPlayCase{"Open", {5}, "{Opening words. | The hall.} Where to? {} OPENother.qor dropped 0"},
        TPlayCase{"RunsOutOfText",
                  {2, 2},
                  "{Opening words. | The hall.} Where to? {Flowers.} Again? "
                  "{The end of the text.} runs out of text dropped 0"},
        TPlayCase{"MissingMarkerLeadsNowhere",
                  {6, 1},
                  "{Opening words. | The hall.} Where to? {} nowhere dropped 1"},
        TPlayCase{"NoSuchOption", {7, 1}, "{Opening words. | The hall.} Where to? dropped 2"},
        TPlayCase{
            "PastAnEnding", {3, 1}, "{Opening words. | The hall.} Where to? {} END dropped 1"}),
    [](const ::testing::TestParamInfo<TPlayCase>& info) { return std::string(info.param.Name); });

// An edit that removes the option the path took: the play keeps what still fits.
TEST(StoryPlayTest, APathThatNoLongerFitsKeepsItsPrefix) {
    std::vector<std::string> body = PlayStory;
    const TFlowPath path = {2, 2};
    // The whole path fits before the edit, so the entry dropped later is due to the removed line
    // alone.
    EXPECT_EQ(PlayPath(TStoryFlow(Story(body)), path).Dropped, 0u);
    body.erase(body.begin() + 16); // "§POS On ?= ."
    const TStoryFlow edited(Story(body));
    const TPlay play = PlayPath(edited, path);
    EXPECT_EQ(play.Path, TFlowPath{2});
    EXPECT_EQ(play.Dropped, 1u);
    // One stop is the hall's choice, reached before any entry is used, and the other is the
    // garden's, reached by the 2 that still fits.
    ASSERT_EQ(play.Stops.size(), 2u);
    EXPECT_EQ(play.Last().Kind, TFlowStop::TKind::Choice);
    EXPECT_EQ(edited.Blocks()[play.Last().Block].Options.size(), 1u);
}

// Lines added above the place and in the section itself: the same path reaches the
// same section, and its new line is read there.
TEST(StoryPlayTest, ReplayAfterAnEditKeepsThePlace) {
    std::vector<std::string> body = PlayStory;
    // Garden, Back to the hall, then Garden again, so the play ends at the garden's choice after
    // passing through it once before.
    const TFlowPath path = {2, 1, 2};
    const TStoryFlow before(Story(body));
    const std::vector<std::size_t> sectionsBefore =
        before.SectionsRead(PlayPath(before, path).Last());
    // The order matters: this line moves "Flowers." from 13 to 14, so position 15 below lies just
    // after it and ahead of the garden's §SELECT.
    body.insert(body.begin() + 1, "A new opening line.");
    body.insert(body.begin() + 15, "Bees.");
    const std::string text = Story(body);
    const TStoryFlow after(text);
    const TPlay play = PlayPath(after, path);
    EXPECT_EQ(play.Dropped, 0u);
    const std::vector<std::size_t> sectionsAfter = after.SectionsRead(play.Last());
    ASSERT_EQ(sectionsAfter.size(), sectionsBefore.size());
    // Section numbers belong to the flow that gave them, so each is looked up in its own flow and
    // the names are compared.
    for (std::size_t i = 0; i < sectionsAfter.size(); ++i)
        EXPECT_EQ(after.Sections()[sectionsAfter[i]].Name,
                  before.Sections()[sectionsBefore[i]].Name);
    const TStretch stretch = StretchOf(play.Last());
    EXPECT_EQ(Shown(TStoryReader(text, after).Read(stretch.Begin, stretch.End).Items),
              "Flowers. Bees.");
}

TEST(StoryReaderLooksTest, ReadsTheHeaderAsTheEditorDoes) {
    // The six lines under <FONT> are told apart by order alone: plain, title, speech, control,
    // control head, comment. Each is name/size/style letters/colour, with an empty style giving 0.
    // All six differ, so a swapped pair would fail.
    const std::string header = "QOR 4,0\r\n<FONT>\r\nArial/12//000000\r\nArial/20/B/0000ff\r\n"
                               "Courier New/11/I/00ffff\r\nArial/9//ff0000\r\nArial/10/U/00ff00\r\n"
                               "Times New Roman/13/I/808080\r\n<UFONT>\r\nVerdana/14/B/0000ff\r\n"
                               "<CONTROLS>\r\nuseFormatSpeech=0\r\nuseFormatComment=1\r\n"
                               "<TITLE>\r\nThe Tale\r\n<BODY>\r\n<END>\r\n";
    const TReaderLooks looks = ReaderLooksOf(header);
    EXPECT_EQ(looks.Plain, MakeFont("Arial", 12, 0, 0x000000));
    EXPECT_EQ(looks.Title, MakeFont("Arial", 20, fsBold, 0x0000ff));
    EXPECT_EQ(looks.Speech, MakeFont("Courier New", 11, fsItalic, 0x00ffff));
    EXPECT_EQ(looks.Control, MakeFont("Arial", 9, 0, 0xff0000));
    EXPECT_EQ(looks.ControlHead, MakeFont("Arial", 10, fsUnderline, 0x00ff00));
    EXPECT_EQ(looks.Comment, MakeFont("Times New Roman", 13, fsItalic, 0x808080));
    ASSERT_EQ(looks.UserFonts.size(), 1u);
    EXPECT_EQ(looks.UserFonts[0], MakeFont("Verdana", 14, fsBold, 0x0000ff));
    EXPECT_FALSE(looks.UseFormatSpeech);
    EXPECT_TRUE(looks.UseFormatComment);
    EXPECT_EQ(looks.StoryTitle, "The Tale");

    // A header that fails part-way, and no header at all, give a new story's looks.
    const TReaderLooks fresh = ReaderLooksOf("");
    EXPECT_EQ(fresh.StoryTitle, "New QOR-File");
    EXPECT_TRUE(fresh.UseFormatSpeech);
    EXPECT_TRUE(fresh.UserFonts.empty());
    // "useFormatComment" has no "=" and value, which makes the header fail after a user font and
    // useFormatSpeech=0 were already given. Neither may survive: the result has to match that of
    // an empty text.
    const std::string broken = "QOR 4,0\r\n<UFONT>\r\nVerdana/14/B/0000ff\r\n<CONTROLS>\r\n"
                               "useFormatSpeech=0\r\nuseFormatComment\r\n<BODY>\r\n<END>\r\n";
    const TReaderLooks failed = ReaderLooksOf(broken);
    EXPECT_TRUE(failed.UseFormatSpeech);
    EXPECT_TRUE(failed.UserFonts.empty());
    EXPECT_EQ(failed.Plain, fresh.Plain);
}

} // namespace
} // namespace qor
