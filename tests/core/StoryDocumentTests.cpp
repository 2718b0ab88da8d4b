/*
 * Checks the state of a TQOREditorRTF built over an in-memory edit control: its starting values,
 * its fonts, and the marker list it gathers from the text. The document keeps a reference to the
 * control, so the control is declared first and outlives it. Fonts are derived once, at
 * construction, while markers are read from the current text only when asked for. Creating or
 * destroying the document must leave text, formatting and selection as they were.
 */
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

TFont Arial10Black() {
    TFont font;
    font.Name = "Arial";
    font.Size = 10;
    font.Style = 0;
    font.Color = clBlack;
    return font;
}

// Starts from the base font, so name and any field not set here stay equal to it and a comparison
// shows only the intended differences.
TFont Arial(int size, TFontStyles style, TColor color) {
    TFont font = Arial10Black();
    font.Size = size;
    font.Style = style;
    font.Color = color;
    return font;
}

TEST(StoryDocument, FreshDocumentHasTheStartingValues) {
    MemoryRichEdit edit(Arial10Black());
    TQOREditorRTF doc(edit);

    // Compared as a list, so the order counts too. "\xA7" is "§" as one Windows-1252 byte.
    const std::vector<std::string> keywords = {"\xA7SELECT", "\xA7POS",    "\xA7IMAGE", "\xA7TITLE",
                                               "<DATA>",     "<CONTROLS>", "<FONT>",    "<UFONT>",
                                               "<TITLE>",    "<END>",      "<BODY>",    "\xA7&",
                                               "\xA7%",      "\xA7$",      "?="};
    EXPECT_EQ(doc.Keywords, keywords);
    EXPECT_TRUE(doc.UserFonts.IsEmpty());
    EXPECT_TRUE(doc.Markers.empty());
    EXPECT_EQ(doc.Version, 4.0f);
    EXPECT_EQ(doc.Author, "New Author");
    EXPECT_EQ(doc.FileVersion, 0.0f);
    EXPECT_EQ(doc.FileMode, 0);
    EXPECT_EQ(doc.Title, "New QOR-File");
    EXPECT_TRUE(doc.UseFormatSpeech);
    EXPECT_TRUE(doc.UseFormatComment);
    EXPECT_TRUE(edit.PlainText());
    EXPECT_EQ(&doc.RichEdit, &edit);

    // Holds a reference to the span inside doc, so doc has to outlive the table.
    struct TagCase {
        const TStorySpan& span;
        std::string start, end;
    };
    const std::vector<TagCase> tags = {
        {doc.SpeechSpan, "\"", "\""},         {doc.CommentSpan, "(", ")"},
        {doc.RemarkSpan, "//", "\r"},         {doc.MarkerSpan, "$$", "\r"},
        {doc.UserFontSpan, "\xA7$", "\xA7%"},
    };
    for (const TagCase& t : tags) {
        EXPECT_EQ(t.span.StartTag, t.start);
        EXPECT_EQ(t.span.EndTag, t.end);
    }
}

TEST(StoryDocument, FontsComeFromTheControlFontAtConstruction) {
    MemoryRichEdit edit(Arial10Black());
    TQOREditorRTF doc(edit);
    // Were the fonts looked up in the control when used, the expected values below would turn out
    // bold, red and size 12.
    edit.SetBaseFont(Arial(12, fsBold, clRed)); // later changes of the control do not count

    struct FontCase {
        const char* field;
        const TFont& actual;
        TFont expected;
    };
    // With a base size of 10 only TitleFont changes the size, to 20; the others differ from the
    // base in style and colour alone.
    const std::vector<FontCase> cases = {
        {"SpeechSpan", doc.SpeechSpan.Font, Arial(10, 0, clYellow)},
        {"CommentSpan", doc.CommentSpan.Font, Arial(10, fsItalic, clBlue)},
        {"RemarkSpan", doc.RemarkSpan.Font, Arial(10, fsItalic, clSilver)},
        {"MarkerSpan", doc.MarkerSpan.Font, Arial(10, 0, clRed)},
        {"UserFontSpan", doc.UserFontSpan.Font, Arial(10, 0, clBlack)},
        {"KeywordFont", doc.KeywordFont, Arial(10, fsBold, clBlue)},
        {"PlainFont", doc.PlainFont, Arial(10, 0, clBlack)},
        {"SpeechFont", doc.SpeechFont, Arial(10, 0, clYellow)},
        {"TitleFont", doc.TitleFont, Arial(20, 0, clBlack)},
        {"ControlFont", doc.ControlFont, Arial(10, 0, clBlack)},
        {"ControlHeadFont", doc.ControlHeadFont, Arial(10, 0, clBlack)},
        {"CommentFont", doc.CommentFont, Arial(10, fsItalic, clBlue)},
    };
    for (const FontCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.field;

    // The colours are the named ones, red in the lowest byte.
    EXPECT_EQ(clYellow, MakeColor(255, 255, 0));
    EXPECT_EQ(clSilver, MakeColor(192, 192, 192));
}

TEST(StoryDocument, ConstructionAndDestructionLeaveTheTextAlone) {
    MemoryRichEdit edit(Arial10Black());
    edit.SetText("QOR 4,0\r\n\"speech\"\r\n$$Intro");
    edit.SetSelStart(2);
    edit.SetSelLength(5);
    edit.SetSelFont(Arial(10, 0, clLime));
    int changes = 0;
    // Attached after the text, selection and colour are set, so those edits are not counted and
    // any change counted comes from the document.
    edit.OnChange = [&] { ++changes; };
    const std::string before = edit.Text();

    auto doc = std::make_unique<TQOREditorRTF>(edit);
    EXPECT_EQ(edit.Text(), before);
    EXPECT_TRUE(doc->Markers.empty()); // nothing is read at construction
    // Destroyed here on purpose, so that the checks below cover the destructor as well.
    doc.reset();

    EXPECT_EQ(edit.Text(), before);
    EXPECT_EQ(changes, 0);
    // Lime starts at offset 2, so offsets 1 and 2 show that the border between the two fonts has
    // not moved.
    EXPECT_EQ(edit.FontAt(1).Color, clBlack);
    EXPECT_EQ(edit.FontAt(2).Color, clLime);
    EXPECT_EQ(edit.SelStart(), 2u);
    EXPECT_EQ(edit.SelLength(), 5u);
}

struct MarkerCase {
    std::string text;
    std::vector<std::string> markers;
};

TEST(StoryDocument, CollectMarkersTakesEveryLineHoldingTwoDollars) {
    // The first two characters go, whatever they are: "x $$ y" loses "x " and gives "$$ y", and
    // "b$$c" loses "b$" and gives "$c". A bare "$$" gives an empty name. A lone CR or LF ends a
    // line just as CRLF does.
    const std::vector<MarkerCase> cases = {
        {"text\r\n$$Intro\r\nx $$ y", {"Intro", "$$ y"}},
        {"no markers\r\n$ alone $", {}},
        {"$$first line\r\n$$\r\n$$a$$b", {"first line", "", "a$$b"}},
        {"a\nb$$c\r$$d", {"$c", "d"}},
        {"", {}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        MemoryRichEdit edit;
        edit.SetText(c.text);
        TQOREditorRTF doc(edit);
        // Names left from before must vanish, also when the text holds no markers.
        doc.Markers = {"stale", "names"};
        doc.CollectMarkers();
        EXPECT_EQ(doc.Markers, c.markers);
    }
}

TEST(StoryDocument, GetMarkersRebuildsTheListFromTheText) {
    MemoryRichEdit edit;
    TQOREditorRTF doc(edit);
    // Set after construction, so the name can only come from the call itself.
    edit.SetText("$$One");
    EXPECT_EQ(doc.GetMarkers(), std::vector<std::string>{"One"});
    edit.InsertLine(1, "$$Two");
    const std::vector<std::string>& markers = doc.GetMarkers();
    EXPECT_EQ(markers, (std::vector<std::string>{"One", "Two"}));
    // The result is the member itself and not a copy: a reference kept by a caller changes with
    // the next rebuild.
    EXPECT_EQ(&markers, &doc.Markers);
}

} // namespace
} // namespace qor
