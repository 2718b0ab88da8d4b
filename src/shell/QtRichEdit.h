#pragma once
// The story control on screen: a QPlainTextEdit without word wrap that behaves
// like the rich-text control the story document expects (TRichEditControl).
//
// - Offsets count CR LF, two characters per line break; Qt counts one.
// - Fonts are drawn as per-block layout formats, never as document formats, so
//   colouring creates no undo step and no change event. A shadow of every
//   character's font follows the user's edits (typed text takes the font of its
//   left neighbour) and tells which blocks a recolour really changes.
// - The text is kept as Windows-1252 bytes beside the document; Text() is that
//   copy, up to date after every edit.
#include "core/RichEditControl.h"
#include "shell/FontShadow.h"
#include "shell/TextMirror.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QTextBlock;

namespace qor {

class TQtRichEdit : public QPlainTextEdit, public TRichEditControl {
    Q_OBJECT
public:
    explicit TQtRichEdit(QWidget* parent = nullptr);

    int LineCount() const override;
    std::string Line(int index) const override;
    void InsertLine(int index, const std::string& text) override;
    void DeleteLine(int index) override;
    void ClearLines() override;
    void ReplaceLines(int index, int count, const std::vector<std::string>& lines) override;

    void BeginEditGroup() override;
    void EndEditGroup() override;
    void ClearUndo() override;

    const std::string& Text() const override { return mirror_.Text(); }
    void SetText(const std::string& text) override;

    std::size_t SelStart() const override;
    std::size_t SelLength() const override;
    void SetSelStart(std::size_t start) override;
    void SetSelLength(std::size_t length) override;

    void SetSelFont(const TFont& font) override;
    void ApplyFontRuns(const std::vector<TFont>& fonts, const std::vector<TFontRun>& runs) override;
    void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin, std::size_t end,
                              const std::vector<TFontRun>& runs) override;
    TTextChange TextChange() const override { return change_; }
    void ResetTextChange() override { change_ = TTextChange::None(); }
    const TFont& BaseFont() const override { return baseFont_; }
    void SetBaseFont(const TFont& font) override;
    TColor BackgroundColor() const override { return background_; }
    void SetBackgroundColor(TColor color) override;
    bool PlainText() const override { return plainText_; }
    void SetPlainText(bool on) override { plainText_ = on; }

    // The font shown at an offset of Text(); past the end, the base font.
    TFont FontAt(std::size_t offset) const;

    // Between positions of the Qt document and offsets of Text(). An offset on
    // the LF of a line break maps to the start of the next line; offsets past the
    // document's end map to its end.
    std::size_t ToTextOffset(int position) const;
    int ToDocumentPosition(std::size_t offset) const;

signals:
    // Typed, pasted or composed text held characters Windows-1252 lacks (listed
    // once each); they went in as "?".
    void charactersRefused(const QString& characters);
    // Local files were dropped on the control; their text is not inserted.
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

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

    // Sets the layout formats of the blocks [first, last] from the shadow.
    void SetBlockFormats(const QTextBlock& first, const QTextBlock& last);
    // The same, then has the blocks laid out again.
    void RefreshBlocks(const QTextBlock& first, const QTextBlock& last);
    // Refreshes the blocks holding the given offsets of Text() (ranges in order).
    void RefreshOffsets(const std::vector<TOffsetRange>& ranges);
    // Has Qt lay out the blocks [first, last] again.
    void Relayout(const QTextBlock& first, const QTextBlock& last);
    const QTextCharFormat& FormatOf(std::uint16_t index);

    TTextMirror mirror_;
    TFontShadow shadow_;
    std::vector<QTextCharFormat> formats_; // by font index; empty entries not built yet
    std::vector<bool> formatBuilt_;
    unsigned formatsGeneration_ = 0;

    TFont baseFont_;
    TColor background_ = clWhite;
    bool plainText_ = false;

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
