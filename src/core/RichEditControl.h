#pragma once
// The rich-text control the story document works on. The document never owns a
// control; it only talks to it through this interface, which MemoryRichEdit
// implements over a plain buffer and the shell implements over a Qt widget.
//
// Contract, shared by every implementation:
// - Text() is the whole text as one string of 8-bit (Windows-1252) bytes in which
//   every line, the last one included, is followed by CR LF. Offsets everywhere
//   (selection, font runs) are zero-based positions in that string, so a line break
//   counts two characters.
// - The line list: LineCount() does not count a last line that is empty after a
//   final line break. Line(i) has no line break; an index at or beyond the count
//   reads as an empty line. InsertLine(i, s) with i == LineCount() appends; a text
//   holding line breaks becomes several lines. DeleteLine(i) removes line i.
//   ClearLines() removes every line. ReplaceLines(i, n, lines) does the deletes
//   and inserts of n lines at once, as a long text wants for its header.
// - SetText(s) replaces the whole text, splitting at every CR, every LF and every
//   CR LF.
// - Selection start and length are cut at the end of the text.
// - Fonts: SetSelFont applies a font to the selection; ApplyFontRuns recolours
//   the whole text in one batch, ApplyFontRunsInRange a stretch of it. The base
//   font is what uncoloured text shows in.
// - Text changes: a control may keep account of how Text() changed since the last
//   ResetTextChange, so that a colourer can recolour only what an edit reaches.
//   Whatever it cannot account for (a whole-text replacement, fonts set by
//   SetSelFont or SetBaseFont) makes the change unknown until the next reset.
// - OnChange fires after every change of the characters by the user and after
//   every line inserted or deleted through the line list (ClearLines included when
//   there was text). It never fires inside SetText, nor for fonts, selection,
//   background or the plain-text switch.
// - OnKeyUp fires on every key release with the virtual-key code (13 for Enter).
#include "Font.h"
#include "TextView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qor {

// How Text() changed since a point in time: [Offset, Offset + Removed) of the text
// then became [Offset, Offset + Added) of the text now, the rest being the same.
// Several edits are described by the one stretch that holds them all.
struct TTextChange {
    bool Known = false; // false: anything may have changed, fonts included
    std::size_t Offset = 0;
    std::size_t Removed = 0;
    std::size_t Added = 0;

    bool IsEmpty() const { return Known && Removed == 0 && Added == 0; }

    // Takes a further edit of the text as it is after this change.
    void Add(std::size_t offset, std::size_t removed, std::size_t added) {
        if (!Known)
            return;
        if (IsEmpty()) {
            Offset = offset;
            Removed = removed;
            Added = added;
            return;
        }
        const std::size_t low = std::min(Offset, offset);
        const std::size_t high = std::max(Offset + Added, offset + removed);
        Removed = high - Added + Removed - low; // in the older text
        Added = high + added - removed - low;
        Offset = low;
    }
    static TTextChange None() { return {true, 0, 0, 0}; }
};

// One stretch of text in one font: [Start, Start + Length) in Text() offsets, the
// font being an index into the table handed over with the runs.
struct TFontRun {
    std::size_t Start = 0;
    std::size_t Length = 0;
    std::uint16_t FontIndex = 0;

    friend bool operator==(const TFontRun& a, const TFontRun& b) {
        return a.Start == b.Start && a.Length == b.Length && a.FontIndex == b.FontIndex;
    }
};

class TRichEditControl {
public:
    virtual ~TRichEditControl() = default;

    // Line list.
    virtual int LineCount() const = 0;
    virtual std::string Line(int index) const = 0;
    virtual void InsertLine(int index, const std::string& text) = 0;
    virtual void DeleteLine(int index) = 0;
    virtual void ClearLines() = 0;
    // As `count` times DeleteLine(index), then InsertLine(index + k, lines[k]) for
    // each new line in order, with one change event per line removed or inserted.
    // A control may do it in one step and fire the events after it.
    virtual void ReplaceLines(int index, int count, const std::vector<std::string>& lines) {
        for (int k = 0; k < count; ++k)
            DeleteLine(index);
        for (std::size_t k = 0; k < lines.size(); ++k)
            InsertLine(index + static_cast<int>(k), lines[k]);
    }

    // Edit history. The line edits between BeginEditGroup and EndEditGroup undo as
    // one step; groups may nest, the outermost counts. ClearUndo forgets every
    // step. A control without an edit history ignores all three.
    virtual void BeginEditGroup() {}
    virtual void EndEditGroup() {}
    virtual void ClearUndo() {}

    // Whole text.
    virtual const std::string& Text() const = 0;
    // The same text, perhaps in two pieces: for readers of a stretch of it, which
    // then need not have the control gather it into one.
    virtual TTextView TextView() const { return Text(); }
    virtual std::size_t TextSize() const { return Text().size(); }
    virtual void SetText(const std::string& text) = 0;

    // Selection.
    virtual std::size_t SelStart() const = 0;
    virtual std::size_t SelLength() const = 0;
    virtual void SetSelStart(std::size_t start) = 0; // also empties the selection
    virtual void SetSelLength(std::size_t length) = 0;

    // Fonts and looks.
    virtual void SetSelFont(const TFont& font) = 0;
    // Runs cover the text from offset 0 in order without gaps; text past the last
    // run keeps the base font. Indexes refer to `fonts`.
    virtual void ApplyFontRuns(const std::vector<TFont>& fonts,
                               const std::vector<TFontRun>& runs) = 0;
    // Recolours [begin, end) alone; the runs cover it in order without gaps, and
    // every offset outside it keeps its font. The selection stays as it is.
    virtual void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin,
                                      std::size_t end, const std::vector<TFontRun>& runs) {
        const std::size_t selStart = SelStart();
        const std::size_t selLength = SelLength();
        for (const TFontRun& run : runs) {
            const std::size_t from = std::max(run.Start, begin);
            const std::size_t to = std::min(run.Start + run.Length, end);
            if (from >= to || run.FontIndex >= fonts.size())
                continue;
            SetSelStart(from);
            SetSelLength(to - from);
            SetSelFont(fonts[run.FontIndex]);
        }
        SetSelStart(selStart);
        SetSelLength(selLength);
    }

    // How the text changed since the last ResetTextChange. A control that keeps no
    // account says "unknown".
    virtual TTextChange TextChange() const { return {}; }
    virtual void ResetTextChange() {}
    virtual const TFont& BaseFont() const = 0;
    virtual void SetBaseFont(const TFont& font) = 0;
    virtual TColor BackgroundColor() const = 0;
    virtual void SetBackgroundColor(TColor color) = 0;
    virtual bool PlainText() const = 0;
    virtual void SetPlainText(bool on) = 0;

    std::function<void()> OnChange;
    std::function<void(std::uint16_t& key)> OnKeyUp;

protected:
    // Whether a line of `lines` holds a CR or LF, which InsertLine splits into lines.
    static bool HoldsLineBreaks(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (line.find_first_of("\r\n") != std::string::npos)
                return true;
        return false;
    }
    void FireChange() {
        if (OnChange)
            OnChange();
    }
    void FireKeyUp(std::uint16_t key) {
        if (OnKeyUp)
            OnKeyUp(key);
    }
};

// Groups the line edits made during its lifetime into one undo step.
class TEditGroup {
public:
    explicit TEditGroup(TRichEditControl& control) : control_(control) {
        control_.BeginEditGroup();
    }
    ~TEditGroup() { control_.EndEditGroup(); }
    TEditGroup(const TEditGroup&) = delete;
    TEditGroup& operator=(const TEditGroup&) = delete;

private:
    TRichEditControl& control_;
};

} // namespace qor
