#pragma once
// The story control on screen: a QPlainTextEdit without word wrap that behaves
// like the rich-text control the story document expects (TRichEditControl).
//
// The text, its fonts, the edit history and the change event are the document
// side's (TStoryTextDocument, which states how); this view adds the selection,
// keys, input methods, pasted and dropped text, and the palette.
#include "core/RichEditControl.h"
#include "storycontrol/StoryTextDocument.h"

#include <QPlainTextEdit>

class QCompleter;
class QMenu;

#include <cstddef>
#include <string>
#include <vector>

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

    const std::string& Text() const override { return story_->Text(); }
    TTextView TextView() const override { return story_->TextView(); }
    std::size_t TextSize() const override { return story_->TextSize(); }
    void SetText(const std::string& text) override;

    std::size_t SelStart() const override;
    std::size_t SelLength() const override;
    void SetSelStart(std::size_t start) override;
    void SetSelLength(std::size_t length) override;

    void SetSelFont(const TFont& font) override;
    void ApplyFontRuns(const std::vector<TFont>& fonts, const std::vector<TFontRun>& runs) override;
    void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin, std::size_t end,
                              const std::vector<TFontRun>& runs) override;
    TTextChange TextChange() const override { return story_->TextChange(); }
    void ResetTextChange() override { story_->ResetTextChange(); }
    const TFont& BaseFont() const override { return story_->BaseFont(); }
    void SetBaseFont(const TFont& font) override;
    TColor BackgroundColor() const override { return background_; }
    void SetBackgroundColor(TColor color) override;
    bool PlainText() const override { return plainText_; }
    void SetPlainText(bool on) override { plainText_ = on; }

    // The font shown at an offset of Text(); past the end, the base font.
    TFont FontAt(std::size_t offset) const { return story_->FontAt(offset); }

    // Brings the caret into view after a jump (a followed link, a section, a
    // problem, a place on the map, Go to Line, a found match): a caret outside the
    // view or near its top or bottom edge comes to its middle, as Kate shows a
    // jump's target; one well inside the view stays. Hides QPlainTextEdit's
    // function of that name, which would leave the target at the view's edge; the
    // view's own scrolling while typing is unchanged.
    void ensureCursorVisible();

    // Draws the story's fonts at `percent` of their sizes (TStoryTextDocument::SetZoom).
    void SetZoom(int percent);
    int Zoom() const { return story_->Zoom(); }

    // For a gutter beside the text (line numbers): room at the left of the text,
    // and where the blocks on screen lie.
    using QPlainTextEdit::blockBoundingGeometry;
    using QPlainTextEdit::contentOffset;
    using QPlainTextEdit::firstVisibleBlock;
    using QPlainTextEdit::setViewportMargins;
    using QPlainTextEdit::viewportMargins;

    // Between positions of the Qt document and offsets of Text(). An offset on
    // the LF of a line break maps to the start of the next line; offsets past the
    // document's end map to its end.
    std::size_t ToTextOffset(int position) const { return story_->ToTextOffset(position); }
    int ToDocumentPosition(std::size_t offset) const { return story_->ToDocumentPosition(offset); }

    // The document side, for the marks drawn over the text (search, problems,
    // spelling).
    TStoryTextDocument& StoryDocument() const { return *story_; }

    // The completer that may show over the control: while its list is up, the keys
    // that choose or dismiss an entry are its own.
    void SetCompleter(QCompleter* completer) { completer_ = completer; }

    // What the user is told when characters Windows-1252 lacks were left out.
    static QString LeftOutNote(const QString& characters);

signals:
    // Typed, pasted or composed text held characters Windows-1252 lacks (listed
    // once each); they were left out.
    void charactersRefused(const QString& characters);
    // Local files were dropped on the control; their text is not inserted.
    void filesDropped(const QStringList& paths);
    // A left click with Ctrl held, at this offset of Text(); the caret moves as
    // for any click.
    void ctrlClicked(std::size_t offset);
    // A key press typed or erased text.
    void textTyped();
    // The context menu at `position` (in the viewport) is about to show: entries
    // may be added to it (the spelling's go above the usual ones).
    void contextMenuOpening(QMenu* menu, const QPoint& position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Whether the key typed text.
    bool TypeKey(QKeyEvent* event);
    // The note beside the caret, and charactersRefused.
    void ShowLeftOut(const QString& characters);
    // Asks before text is pasted without `characters`.
    bool ConfirmLeavingOut(const QString& characters);

    TStoryTextDocument* story_; // a child of this view, as is its QTextDocument
    TColor background_ = clWhite;
    bool plainText_ = false;
    QCompleter* completer_ = nullptr;
};

} // namespace qor
