// HighlightEdits against a whole-text Highlight: random edit sequences, the edits
// that reach far, and how little a keystroke recolours.
#include "AnsiText.h"
#include "IncrementalChecks.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::Ansi;

// Counts how the document hands its colouring over.
class TCountingEdit : public MemoryRichEdit {
public:
    // This override and the next count first, then pass the call to the base class. Without that
    // step the fonts would never be stored and the FontAt comparisons below would read stale
    // colours.
    void ApplyFontRuns(const std::vector<TFont>& fonts,
                       const std::vector<TFontRun>& runs) override {
        ++WholeTexts;
        MemoryRichEdit::ApplyFontRuns(fonts, runs);
    }
    void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin, std::size_t end,
                              const std::vector<TFontRun>& runs) override {
        ++Stretches;
        // Length of the most recent stretch in characters, since end is exclusive: a stretch from
        // 10 to 14 counts 4. Earlier lengths are overwritten, so it is only telling where a test
        // expects a single stretch.
        LastStretch = end - begin;
        MemoryRichEdit::ApplyFontRunsInRange(fonts, begin, end, runs);
    }
    int WholeTexts = 0;
    int Stretches = 0;
    std::size_t LastStretch = 0;
};

// Both closures and the pointer refer to the caller's edit, so the driver must not outlive it.
// FontAt reads the live control, so a driver made before an edit still sees the colours after it.
fuzz::TEditDriver DriverFor(MemoryRichEdit& edit) {
    fuzz::TEditDriver driver;
    driver.Edit = &edit;
    driver.Replace = [&edit](std::size_t start, std::size_t length, const std::string& text) {
        edit.UserReplace(start, length, text);
    };
    driver.FontAt = [&edit](std::size_t offset) { return edit.FontAt(offset); };
    return driver;
}

TEST(IncrementalHighlight, RandomEditSequencesMatchTheFullPass) {
    // The seed alone decides the story and the edits, so a failing seed named in the trace can be
    // replayed. Seeds divisible by 4 ask for 900 lines, the others for 20 to 139: seed 1 gives 27,
    // seed 18 gives 20 + 126 % 120 = 26.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        const fuzz::TByteSource next = [&random] { return static_cast<unsigned>(random() & 0xFF); };
        TCountingEdit edit;
        // Every fourth story is long enough for several checkpoints.
        const int lines = seed % 4 == 0 ? 900 : 20 + static_cast<int>(seed * 7 % 120);
        edit.SetText(fuzz::MakeStory(next, lines));
        TQOREditorRTF document(edit);
        fuzz::SetUserFonts(document, seed % 4);
        // HighlightEdits builds on an earlier full colouring, so the text and the user fonts are
        // in place before this call.
        document.Highlight();
        fuzz::TEditDriver driver = DriverFor(edit);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_NO_THROW(fuzz::RunEditSequence(driver, document, next, 150));
        // Most colourings went the short way.
        EXPECT_GT(edit.Stretches, edit.WholeTexts) << "seed " << seed;
    }
}

// Texts with every construct, edits that reach far: each recolour must equal the
// full pass, whichever way it took.
TEST(IncrementalHighlight, EditsThatReachFar) {
    const std::string story = Ansi("QOR 4,0\r\n<DATA>\r\n<BODY>\r\n"
                                   "Tom said \"hello\" (aside)\r\n"
                                   "§$1ab§% and §$2cd§% then\r\n"
                                   "$$Intro\r\n"
                                   "// note\r\n"
                                   "§SELECT x ?= y\r\n"
                                   "tail \"q\" (c)\r\n"
                                   "<END>\r\n");
    struct TCase {
        const char* Name;
        std::string Find; // the edit replaces the first occurrence of Find ...
        std::string By;   // ... by this
    };
    // Each edit changes how text away from it is read. Typing an end tag into the second span
    // turns §$2cd§% into §$2c§%d§%, which closes the span early and leaves an end tag over.
    // Removing the break before $$Intro gives "then$$Intro", so the marker no longer starts a
    // line.
    const std::vector<TCase> cases = {
        {"unmatched quote near the top", "Tom", "T\"om"},
        {"unmatched parenthesis", "said", "sa(id"},
        {"end tag of a user-font span deleted", Ansi("ab§%"), "ab"},
        {"end tag typed into a span", "cd", Ansi("c§%d")},
        {"start tag typed before a span", "and", Ansi("a§$1nd")},
        {"digits of a span changed", Ansi("§$1ab"), Ansi("§$12ab")},
        {"body tag broken", "<BODY>", "<BOD>"},
        {"body tag typed before the body", "<DATA>", "<BODY>"},
        {"line joined to a marker", "\r\n$$Intro", "$$Intro"},
        {"marker made by a line break", "then", "then\r\n$$New"},
        {"remark line split", "// note", "//\r\n note"},
        {"keyword typed", "x ?= y", "x ?= y <END>"},
        {"header line typed", "<DATA>", "<DATA>x"},
        {"everything deleted", story, ""},
    };
    // Each case gets its own control and document, so the change recorded for one edit can't merge
    // with that of another.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCountingEdit edit;
        edit.SetText(story);
        TQOREditorRTF document(edit);
        fuzz::SetUserFonts(document, 2);
        document.Highlight();
        // The story uses CR LF throughout and ends with one, so Text() equals it byte for byte.
        // The last case needs this, as it searches for the whole story.
        const std::size_t at = edit.Text().find(c.Find);
        ASSERT_NE(at, std::string::npos);
        edit.UserReplace(at, c.Find.size(), c.By);
        // Read before HighlightEdits, so that the check is given the caret as the edit left it and
        // not as the colouring may have moved it.
        const std::size_t selStart = edit.SelStart();
        document.HighlightEdits();
        const fuzz::TEditDriver driver = DriverFor(edit);
        EXPECT_NO_THROW(fuzz::RequireSameAsFullPass(driver, document, selStart, 0, c.Name));
    }
}

// The fixed seed yields the same story on each run, which keeps the bounds and counts in the tests
// below repeatable.
std::string LongStory(int lines) {
    std::mt19937 random(7);
    const fuzz::TByteSource next = [&random] { return static_cast<unsigned>(random() & 0xFF); };
    return fuzz::MakeStory(next, lines);
}

TEST(IncrementalHighlight, AKeystrokeRecoloursLittleOfALongStory) {
    TCountingEdit edit;
    edit.SetText(LongStory(20000));
    TQOREditorRTF document(edit);
    fuzz::SetUserFonts(document, 3);
    document.Highlight();
    // Adding 2 steps over the CR LF, so the "x" lands at the very start of a line. The search
    // starts halfway, which leaves long stretches of text on both sides, and it relies on a line
    // there beginning with Anna.
    const std::size_t middle = edit.Text().find("\r\nAnna", edit.Text().size() / 2) + 2;
    edit.UserReplace(middle, 0, "x");
    document.HighlightEdits();
    // The one whole text is the first Highlight; the keystroke itself must add exactly one stretch
    // and no further full pass.
    EXPECT_EQ(edit.WholeTexts, 1);
    EXPECT_EQ(edit.Stretches, 1);
    // The bound is in characters, while the story was asked for 20000 lines.
    EXPECT_LT(edit.LastStretch, 20000u);
    const fuzz::TEditDriver driver = DriverFor(edit);
    EXPECT_NO_THROW(fuzz::RequireSameAsFullPass(driver, document, middle + 1, 0, "a keystroke"));
}

TEST(IncrementalHighlight, WhatTheDocumentCannotAccountForColoursEverything) {
    TCountingEdit edit;
    edit.SetText(LongStory(50));
    TQOREditorRTF document(edit);
    document.Highlight();
    // SetText swaps the text without going through UserReplace, so there is no single edit to work
    // from and the count goes from 1 to 2.
    edit.SetText(edit.Text() + "\"new");
    document.HighlightEdits();
    EXPECT_EQ(edit.WholeTexts, 2) << "a whole new text";
    // The text stays the same here, yet every keyword needs the new font, so a changed font also
    // has to lead to a full pass.
    document.KeywordFont.Color = clLime;
    document.HighlightEdits();
    EXPECT_EQ(edit.WholeTexts, 3) << "a new keyword font";
    document.HighlightEdits();
    EXPECT_EQ(edit.WholeTexts, 3) << "nothing changed";
    EXPECT_EQ(edit.FontAt(edit.Text().find("<BODY>")).Color, clLime);
}

TEST(TextChange, EditsMergeIntoOneStretch) {
    struct TEdit {
        std::size_t Offset, Removed, Added;
    };
    struct TCase {
        std::vector<TEdit> Edits;
        TEdit Merged;
    };
    // A merged change says that Removed characters of the first text at Offset became Added
    // characters of the last. For {10, 2, 0} then {3, 0, 4}, the stretch grows to old offsets 3 to
    // 12, so 9 are removed; the 4 new characters plus the 7 between 3 and 10 make 11 added.
    const std::vector<TCase> cases = {
        {{{5, 0, 1}}, {5, 0, 1}},
        {{{5, 0, 1}, {6, 0, 1}}, {5, 0, 2}},    // typing on
        {{{5, 0, 1}, {5, 1, 0}}, {5, 0, 0}},    // typed, then taken back
        {{{10, 2, 0}, {3, 0, 4}}, {3, 9, 11}},  // a later edit further up
        {{{3, 0, 4}, {20, 1, 0}}, {3, 14, 17}}, // a later edit further down
        {{{4, 3, 3}, {2, 10, 0}}, {2, 10, 0}},  // the second swallows the first
    };
    for (const TCase& c : cases) {
        // None() is the known empty change, the right start for merging; a default TTextChange
        // would stay unknown.
        TTextChange change = TTextChange::None();
        for (const TEdit& e : c.Edits)
            change.Add(e.Offset, e.Removed, e.Added);
        EXPECT_EQ(change.Offset, c.Merged.Offset);
        EXPECT_EQ(change.Removed, c.Merged.Removed);
        EXPECT_EQ(change.Added, c.Merged.Added);
    }
    // A later edit can't make an unknown change known, because what happened before it is still
    // not accounted for.
    TTextChange unknown;
    unknown.Add(1, 2, 3);
    EXPECT_FALSE(unknown.Known);
}

// The fuzz target's check over its seed corpus.
TEST(IncrementalHighlight, FuzzCorpus) {
    const std::filesystem::path folder = std::filesystem::path(QOR_FUZZ_CORPUS_DIR) / "incremental";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode keeps CR LF and other control bytes as stored; text mode would alter them on
        // Windows and so change the input.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NO_THROW(fuzz::CheckIncrementalHighlight(bytes)) << entry.path();
        ++inputs;
    }
    // An empty folder would run no check at all and still pass without this.
    EXPECT_GT(inputs, 0);
}

} // namespace
} // namespace qor
