// HighlightEdits on the Qt story control: random edit sequences with the user's
// own edits, Undo and Redo must leave every character's font, the markers and the
// selection as a whole-text Highlight gives them.
#include "../fuzz/IncrementalChecks.h"
#include "core/QOREditorRTF.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/Windows1252.h"

#include <QTextCursor>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qor {
namespace {

// Counts the whole-text colourings.
class TCountingQtEdit : public TQtRichEdit {
public:
    void ApplyFontRuns(const std::vector<TFont>& fonts,
                       const std::vector<TFontRun>& runs) override {
        ++WholeTexts;
        TQtRichEdit::ApplyFontRuns(fonts, runs);
    }
    int WholeTexts = 0;
};

// Text as the user types or pastes it: line breaks as Qt's paragraph breaks.
QString Typed(const std::string& bytes) {
    std::string lines;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        lines += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    return DecodeWindows1252(lines);
}

fuzz::TEditDriver DriverFor(TQtRichEdit& edit) {
    fuzz::TEditDriver driver;
    driver.Edit = &edit;
    driver.Replace = [&edit](std::size_t start, std::size_t length, const std::string& text) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(edit.ToDocumentPosition(start));
        cursor.setPosition(edit.ToDocumentPosition(start + length), QTextCursor::KeepAnchor);
        cursor.insertText(Typed(text));
        edit.setTextCursor(cursor);
    };
    driver.FontAt = [&edit](std::size_t offset) { return edit.FontAt(offset); };
    driver.Undo = [&edit] { edit.undo(); };
    driver.Redo = [&edit] { edit.redo(); };
    return driver;
}

TEST(IncrementalHighlightQt, RandomEditSequencesMatchTheFullPass) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed * 7919);
        const fuzz::TByteSource next = [&random] { return static_cast<unsigned>(random() & 0xFF); };
        TCountingQtEdit edit;
        edit.resize(400, 300);
        edit.show();
        const int lines = seed % 4 == 0 ? 700 : 20 + static_cast<int>(seed * 13 % 90);
        edit.SetText(fuzz::MakeStory(next, lines));
        TQOREditorRTF document(edit);
        fuzz::SetUserFonts(document, seed % 4);
        document.Highlight();
        fuzz::TEditDriver driver = DriverFor(edit);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_NO_THROW(fuzz::RunEditSequence(driver, document, next, 120));
        EXPECT_LT(edit.WholeTexts, 60) << "most colourings recolour a stretch only";
    }
}

TEST(IncrementalHighlightQt, AKeystrokeInALongStoryRecoloursAStretch) {
    std::mt19937 random(3);
    const fuzz::TByteSource next = [&random] { return static_cast<unsigned>(random() & 0xFF); };
    TCountingQtEdit edit;
    edit.show();
    edit.SetText(fuzz::MakeStory(next, 5000));
    TQOREditorRTF document(edit);
    fuzz::SetUserFonts(document, 3);
    document.Highlight();
    fuzz::TEditDriver driver = DriverFor(edit);
    const std::size_t at = edit.Text().find("\"never", edit.Text().size() / 2) + 1;
    driver.Replace(at, 0, "x");
    document.HighlightEdits();
    EXPECT_EQ(edit.WholeTexts, 1);
    EXPECT_NO_THROW(fuzz::RequireSameAsFullPass(driver, document, at + 1, 0, "typing in speech"));
    // A quote that opens speech up to the next one recolours far, and rightly so.
    driver.Replace(at, 0, "\"");
    document.HighlightEdits();
    EXPECT_NO_THROW(fuzz::RequireSameAsFullPass(driver, document, at + 1, 0, "a quote"));
    edit.undo();
    const std::size_t caret = edit.SelStart();
    document.HighlightEdits();
    EXPECT_NO_THROW(fuzz::RequireSameAsFullPass(driver, document, caret, 0, "undo"));
}

} // namespace
} // namespace qor
