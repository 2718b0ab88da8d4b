#pragma once
// The document side of the story control: a QTextDocument seen as the story
// document expects its rich-text control (TRichEditControl) to be, without any
// widget. The view (TQtRichEdit) shows the document and hands its calls on.
//
// - Offsets count CR LF, two characters per line break; Qt counts one.
// - The text is kept as Windows-1252 bytes beside the document (the mirror);
//   Text() is that copy, up to date after every edit.
// - Fonts are drawn as per-block layout formats, never as document formats, so
//   colouring creates no undo step and no change event. A shadow of every
//   character's font follows the edits (typed text takes the font of its left
//   neighbour) and tells which blocks a recolour really changes. Blocks get their
//   formats when they are laid out, so a story just opened pays only for the
//   lines on screen.
// - Edits made through a QTextCursor, the line list or Undo are reconciled with
//   the mirror and the shadow, accounted for in TextChange() and announced by
//   `edited` as the change event.
#include "core/RichEditControl.h"
#include "storycontrol/FontShadow.h"
#include "storycontrol/TextMarks.h"
#include "storycontrol/TextMirror.h"

#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace qor {

class TStoryTextDocument : public QObject {
    Q_OBJECT
public:
    // Works on `document`, giving it the story layout; the document must outlive
    // this object.
    explicit TStoryTextDocument(QTextDocument* document, QObject* parent = nullptr);

    QTextDocument* Document() const { return doc_; }

    // ---- The line list, as TRichEditControl states it ----
    int LineCount() const;
    std::string Line(int index) const;
    void InsertLine(int index, const std::string& text);
    void DeleteLine(int index);
    void ClearLines();
    // Replaces `count` lines at `index` in one edit and returns true, or returns
    // false (and does nothing) where the edit goes line by line instead.
    bool ReplaceLines(int index, int count, const std::vector<std::string>& lines);

    void BeginEditGroup();
    void EndEditGroup();
    void ClearUndo();

    // Gathers the text into one piece (a gap buffer's gap moves to its end).
    const std::string& Text() const { return mirror_.Text(); }
    TTextView TextView() const { return mirror_.View(); }
    std::size_t TextSize() const { return mirror_.Size(); }
    // Replaces the whole text, with nothing to undo and no change event.
    void SetText(const std::string& text);

    // ---- Fonts ----
    // Gives [begin, end) one font (fonts set from outside the colouring).
    void SetFont(std::size_t begin, std::size_t end, const TFont& font);
    void ApplyFontRuns(const std::vector<TFont>& fonts, const std::vector<TFontRun>& runs);
    void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin, std::size_t end,
                              const std::vector<TFontRun>& runs);
    const TFont& BaseFont() const { return baseFont_; }
    void SetBaseFont(const TFont& font);
    // The font shown at an offset of Text(); past the end, the base font.
    TFont FontAt(std::size_t offset) const;

    // ---- Zoom ----
    // Draws every font at `percent` of its point size; the fonts themselves (and
    // so FontAt, the text and what gets saved) stay as they are.
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // A font as it is drawn at the current zoom.
    QFont ShownFont(const TFont& font) const;

    // ---- Marks over the text (TextMarks.h) ----
    // Replaces a whole layer: `ranges` in document positions, in order.
    void SetMarks(TMarkLayer layer, const std::vector<TMarkRange>& ranges);
    // Replaces one block's marks of a layer: `ranges` relative to the block.
    void SetBlockMarks(const QTextBlock& block, TMarkLayer layer, std::vector<TMarkRange> ranges);

    TTextChange TextChange() const { return change_; }
    void ResetTextChange() { change_ = TTextChange::None(); }

    // Between positions of the Qt document and offsets of Text(). An offset on
    // the LF of a line break maps to the start of the next line; offsets past the
    // document's end map to its end.
    std::size_t ToTextOffset(int position) const;
    int ToDocumentPosition(std::size_t offset) const;

signals:
    // The change event: the user changed characters (raised once Qt has finished
    // the edit), or a line-list edit changed a line.
    void edited();
    // For those who follow the text and its colouring (the spelling): bytes
    // [at, at + removed) of Text() became `added` bytes; the whole text was
    // replaced; a colouring gave [begin, end) these runs.
    void textSpliced(std::size_t at, std::size_t removed, std::size_t added);
    void textReplaced();
    void runsApplied(std::size_t begin, std::size_t end, const std::vector<TFontRun>& runs);

private:
    void OnContentsChange(int from, int removed, int added);
    void OnContentsChanged();
    // Rebuilds the byte copy from the document, all in the base font.
    void Resync();

    // The document's text in [from, to) as bytes, breaks as CR LF.
    std::string DocumentBytes(int from, int to) const;
    // A line-list edit: inserts `text` at `position` or removes [position,
    // position + length), books it and raises the change event.
    void EditLines(int position, int length, const QString& text);

    // Gives a block its formats from the shadow if it does not have them yet;
    // the layout asks before it measures or draws a block.
    void PrepareBlock(const QTextBlock& block);
    // Sets the layout formats of the blocks [first, last] from the shadow; true
    // when a block's formats were replaced.
    bool SetBlockFormats(const QTextBlock& first, const QTextBlock& last);
    // The same, then has the blocks laid out again.
    void RefreshBlocks(const QTextBlock& first, const QTextBlock& last);
    // Refreshes the blocks holding the given offsets of Text() (ranges in order).
    void RefreshOffsets(const std::vector<TOffsetRange>& ranges);
    // Every block's formats are out of date: each gets them anew when it is next
    // laid out, and the blocks on screen are drawn again.
    void InvalidateAllFormats();
    // Has Qt lay out the blocks [first, last] again.
    void Relayout(const QTextBlock& first, const QTextBlock& last);
    // Adds a block's marks to its layout formats.
    void AppendMarkFormats(const QTextBlock& block, QList<QTextLayout::FormatRange>& ranges) const;
    const QTextCharFormat& FormatOf(std::uint16_t index);

    QTextDocument* doc_;
    TTextMirror mirror_;
    TFontShadow shadow_;
    std::vector<QTextCharFormat> formats_; // by font index; empty entries not built yet
    std::vector<bool> formatBuilt_;
    unsigned formatsGeneration_ = 0;
    // A block whose user state equals this has its formats from the shadow; any
    // other value (new blocks have -1) means they are still to be set.
    int formatsEpoch_ = 0;
    // How many blocks hold marks of each layer (some blocks may have gone since).
    std::array<int, MarkLayerCount> markedBlocks_{};

    TFont baseFont_;
    int zoom_ = 100; // percent

    // Which edits the contentsChange slot sees: a line-list edit raises the change
    // event itself; a whole-text replacement and our own formatting are no edits.
    bool lineListEdit_ = false;
    bool replacingAll_ = false;
    bool formatting_ = false;
    bool userChangePending_ = false;
    TTextChange change_; // of Text() since the last ResetTextChange

    // Line edits inside a group join the undo step its first edit opened.
    int editGroupDepth_ = 0;
    bool editGroupStepOpen_ = false;
};

} // namespace qor
