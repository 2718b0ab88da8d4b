#pragma once
// Edit sequences that check the colouring after every edit: whatever the story
// control, HighlightEdits must leave the fonts of every character, the marker list
// and the selection exactly as a whole-text Highlight of the same text on a fresh
// MemoryRichEdit gives them. The edits come from a byte source: a seeded random
// generator in the unit tests, the input in the fuzz target. Header-only, so that
// the core tests, the widget tests and the fuzz target share it.
#include "FuzzChecks.h"

#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor::fuzz {

// A story control as an edit sequence drives it.
struct TEditDriver {
    TRichEditControl* Edit = nullptr;
    // The user's edit of [start, start + length) of Text(), the caret after it.
    std::function<void(std::size_t start, std::size_t length, const std::string& text)> Replace;
    std::function<TFont(std::size_t offset)> FontAt;
    // The user's Undo and Redo; empty for a control without an edit history.
    std::function<void()> Undo;
    std::function<void()> Redo;
};

// The next byte of the script; 0 once it has run out.
using TByteSource = std::function<unsigned()>;

inline void SetUserFonts(TQOREditorRTF& document, std::size_t count) {
    document.UserFonts.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        auto font = std::make_unique<TFont>();
        font->Name = "User " + std::to_string(i + 1);
        font->Size = 11 + static_cast<int>(i);
        font->Color = MakeColor(static_cast<std::uint8_t>(40 * (i + 1)), 0, 0);
        document.UserFonts.Add(std::move(font));
    }
}

// The fonts, markers and selection after `document`'s last colouring against a
// whole-text Highlight of the same text on a fresh control.
inline void RequireSameAsFullPass(const TEditDriver& driver, const TQOREditorRTF& document,
                                  std::size_t selStart, std::size_t selLength,
                                  const std::string& step) {
    const TRichEditControl& edit = *driver.Edit;
    MemoryRichEdit fresh(edit.BaseFont());
    fresh.SetText(edit.Text());
    TQOREditorRTF reference(fresh);
    reference.SpeechSpan.Font = document.SpeechSpan.Font;
    reference.CommentSpan.Font = document.CommentSpan.Font;
    reference.MarkerSpan.Font = document.MarkerSpan.Font;
    reference.RemarkSpan.Font = document.RemarkSpan.Font;
    reference.KeywordFont = document.KeywordFont;
    reference.Keywords = document.Keywords;
    for (int i = 0; i < document.UserFonts.Count(); ++i)
        reference.UserFonts.Add(std::make_unique<TFont>(*document.UserFonts.Get(i)));
    reference.Highlight();

    const std::string& text = edit.Text();
    if (fresh.Text() != text)
        throw TCheckFailure("the control's text does not read back after " + step);
    for (std::size_t offset = 0; offset < text.size(); ++offset)
        if (!(driver.FontAt(offset) == fresh.FontAt(offset)))
            throw TCheckFailure("font at offset " + std::to_string(offset) + " of " +
                                std::to_string(text.size()) + " differs from a full pass after " +
                                step);
    if (document.Markers != reference.Markers)
        throw TCheckFailure("marker list differs from a full pass after " + step);
    if (edit.SelStart() != selStart || edit.SelLength() != selLength)
        throw TCheckFailure("selection moved by the colouring after " + step);
}

// Pieces a user types or pastes, rich in what the highlighter looks for.
inline const std::vector<std::string>& TypedPieces() {
    static const std::vector<std::string> pieces = {"x",
                                                    "ab ",
                                                    "\"",
                                                    "(",
                                                    ")",
                                                    "$$",
                                                    "$",
                                                    "//",
                                                    "/",
                                                    "\xA7$",
                                                    "\xA7$1",
                                                    "\xA7$2",
                                                    "\xA7$0",
                                                    "\xA7$12",
                                                    "\xA7%",
                                                    "\xA7",
                                                    "%",
                                                    "<BODY>",
                                                    "<END>",
                                                    "\r\n",
                                                    "\r\n$$Mark",
                                                    "\r\n// r",
                                                    "\xA7SELECT ",
                                                    "?=",
                                                    "1",
                                                    "9",
                                                    " \"said\" ",
                                                    "(aside) ",
                                                    "\r\n\xA7$1x\xA7%",
                                                    "\xA7$3in",
                                                    "\xA7%.",
                                                    "<BO",
                                                    "DY>",
                                                    "\r\n\r\n"};
    return pieces;
}

// Runs `steps` edits on the control, colouring after each as the update modes do
// (now and then after a few edits at once, as on Enter or Update View), and checks
// each colouring. Also header rewrites, changed user fonts and moved selections.
inline void RunEditSequence(TEditDriver& driver, TQOREditorRTF& document, const TByteSource& next,
                           int steps) {
    TRichEditControl& edit = *driver.Edit;
    const auto offset = [&](std::size_t limit) {
        const std::size_t value = next() << 16 | next() << 8 | next();
        return limit == 0 ? 0 : value % (limit + 1);
    };
    bool colourNow = true;
    for (int step = 0; step < steps; ++step) {
        const std::string& text = edit.Text();
        const std::size_t size = text.size();
        const unsigned kind = next() % 16;
        std::string what;
        if (kind <= 5) {
            const std::string& piece = TypedPieces()[next() % TypedPieces().size()];
            const std::size_t at = offset(size);
            driver.Replace(at, 0, piece);
            what = "typing at " + std::to_string(at);
        } else if (kind <= 7) {
            const std::size_t at = offset(size);
            const std::size_t length = 1 + next() % (kind == 6 ? 4 : 300);
            driver.Replace(at, length, "");
            what = "deleting at " + std::to_string(at);
        } else if (kind == 8) {
            // Paste a copied stretch elsewhere, over a selection.
            const std::size_t from = offset(size);
            const std::string copied = text.substr(from, next() % 400);
            const std::size_t at = offset(edit.Text().size());
            driver.Replace(at, next() % 8, copied);
            what = "pasting at " + std::to_string(at);
        } else if (kind == 9 && driver.Undo) {
            driver.Undo();
            what = "undo";
        } else if (kind == 10 && driver.Redo) {
            driver.Redo();
            what = "redo";
        } else if (kind == 11) {
            // A header command: rewrite the header, colour the whole text.
            try {
                document.WriteHeader();
            } catch (const std::exception&) {
                // A text without a "<BODY>" line keeps its header.
            }
            document.Highlight();
            what = "a header rewrite";
        } else if (kind == 12) {
            SetUserFonts(document, next() % 4);
            what = "new user fonts";
        } else if (kind == 13) {
            colourNow = false; // the next edit comes before the colouring
            continue;
        } else {
            const std::size_t at = offset(size);
            edit.SetSelStart(at);
            edit.SetSelLength(next() % 40);
            what = "a new selection";
        }
        if (!colourNow) {
            colourNow = true;
            continue;
        }
        const std::size_t selStart = edit.SelStart();
        const std::size_t selLength = edit.SelLength();
        document.HighlightEdits();
        RequireSameAsFullPass(driver, document, selStart, selLength,
                              what + " (step " + std::to_string(step) + ")");
    }
}

// A story from the constructs the highlighter knows, picked by the byte source.
inline std::string MakeStory(const TByteSource& next, int lines) {
    static const std::vector<std::string> constructs = {
        "Anna walked to the tower at dawn",
        "Tom said \"never again\" and waited.",
        "He turned (slowly, the cave) to the door.",
        "// check the timing",
        "$$Section 12",
        "The sign read \xA7$2Closed until 9\xA7% today",
        "\xA7$9Nothing here\xA7% and \xA7$plain span\xA7%.",
        "\xA7SELECT What will Mira do?",
        "\xA7POS Go to the river ?= Section 3 #N",
        "\xA7&",
        "?= a stray choice and a <TITLE> inside",
        "",
        "x $$ not a marker",
        "She whispered \"and it goes on",
        "a (comment that goes on",
        "\xA7$1open span without end",
        "\xA7$1ab\xA7$2cd\xA7%"};
    std::string story = "QOR 4,0\r\n<DATA>\r\nAuthor\r\n1,0\r\n0\r\n<BODY>\r\n";
    for (int i = 0; i < lines; ++i)
        story += constructs[next() % constructs.size()] + "\r\n";
    return story + "<END>\r\n";
}

// The fuzz target's check: the first byte picks the user fonts and the story's
// length, the rest drives the edit sequence on a MemoryRichEdit.
inline void CheckIncrementalHighlight(std::string_view bytes) {
    if (bytes.empty())
        return;
    std::size_t position = 0;
    const TByteSource next = [&]() -> unsigned {
        return position < bytes.size() ? static_cast<unsigned char>(bytes[position++]) : 0;
    };
    const unsigned first = next();
    MemoryRichEdit edit;
    edit.SetText(MakeStory(next, static_cast<int>(first / 4 % 40)));
    TQOREditorRTF document(edit);
    SetUserFonts(document, first % 4);
    document.Highlight();
    TEditDriver driver;
    driver.Edit = &edit;
    driver.Replace = [&](std::size_t start, std::size_t length, const std::string& text) {
        edit.UserReplace(start, length, text);
    };
    driver.FontAt = [&](std::size_t offset) { return edit.FontAt(offset); };
    const int steps = static_cast<int>((bytes.size() - position) / 4);
    RunEditSequence(driver, document, next, std::min(steps, 200));
}

} // namespace qor::fuzz
