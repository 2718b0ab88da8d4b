/*
 * Puts a story document on screen in a QPlainTextEdit: calls on text, fonts and undo go to story_,
 * and its edited signal comes back as FireChange. Qt counts a line break as one position where the
 * text holds two characters, so the selection methods convert between positions and offsets on the
 * way in and out. Typed, composed and pasted text passes a Windows-1252 filter before the base
 * class inserts it, and the characters left out are reported by a signal. Dragged local files take
 * a path of their own and never reach the text.
 */
#include "storycontrol/QtRichEdit.h"

#include "storycontrol/VirtualKeys.h"
#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace qor {

TQtRichEdit::TQtRichEdit(QWidget* parent)
    : QPlainTextEdit(parent), story_(new TStoryTextDocument(new QTextDocument(this), this)) {
    setDocument(story_->Document());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The story has this font already; the call passes it on to the widget's own font and palette.
    SetBaseFont(story_->BaseFont());
    SetBackgroundColor(background_);
    // Connected last, so that nothing done while the view is being set up fires a change.
    connect(story_, &TStoryTextDocument::edited, this, [this] { FireChange(); });
}

// ---- Text ----

int TQtRichEdit::LineCount() const {
    return story_->LineCount();
}

std::string TQtRichEdit::Line(int index) const {
    return story_->Line(index);
}

void TQtRichEdit::InsertLine(int index, const std::string& text) {
    story_->InsertLine(index, text);
}

void TQtRichEdit::DeleteLine(int index) {
    story_->DeleteLine(index);
}

void TQtRichEdit::ReplaceLines(int index, int count, const std::vector<std::string>& lines) {
    // When story_ answers false, the general version of the base class does the work. story_ must
    // then have left the text alone, or the lines would be replaced twice.
    if (!story_->ReplaceLines(index, count, lines))
        TRichEditControl::ReplaceLines(index, count, lines);
}

void TQtRichEdit::ClearLines() {
    story_->ClearLines();
}

void TQtRichEdit::BeginEditGroup() {
    story_->BeginEditGroup();
}

void TQtRichEdit::EndEditGroup() {
    story_->EndEditGroup();
}

void TQtRichEdit::ensureCursorVisible() {
    QPlainTextEdit::ensureCursorVisible();
    // Putting the caret there (setTextCursor) has already scrolled as little as it
    // could, which leaves a jump's target on the view's first or last lines.
    constexpr int EdgeFraction = 5; // the outer fifth at the top and at the bottom
    // Measured after the base class has scrolled, in viewport coordinates. In a view 500 pixels
    // high the edge is 100: a caret whose top is at 90 is centred, one at 250 stays.
    const QRect caret = cursorRect();
    const int edge = viewport()->height() / EdgeFraction;
    if (caret.top() < edge || caret.bottom() > viewport()->height() - edge)
        centerCursor();
}

void TQtRichEdit::ClearUndo() {
    story_->ClearUndo();
}

void TQtRichEdit::SetText(const std::string& text) {
    story_->SetText(text);
    // As after setPlainText: the caret and the view at the start.
    QTextCursor cursor(document());
    // A new cursor stands at position 0 and selects nothing.
    setTextCursor(cursor);
    // setTextCursor scrolls no further than the caret needs, so the left edge is set outright.
    horizontalScrollBar()->setValue(0);
}

// ---- Selection ----

std::size_t TQtRichEdit::SelStart() const {
    return ToTextOffset(textCursor().selectionStart());
}

std::size_t TQtRichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    // Each end is converted before subtracting, because a difference of Qt positions would count a
    // line break once. Selecting all of "ab", a line break and "cd" spans 5 positions but 6
    // offsets.
    return ToTextOffset(cursor.selectionEnd()) - ToTextOffset(cursor.selectionStart());
}

void TQtRichEdit::SetSelStart(std::size_t start) {
    const int position = ToDocumentPosition(start);
    QTextCursor cursor = textCursor();
    // Setting the same caret again would still scroll and repaint.
    if (!cursor.hasSelection() && cursor.position() == position)
        return;
    // Moving without KeepAnchor drops the selection, so a caller selecting a stretch sets the
    // start first and the length after it.
    cursor.setPosition(position);
    setTextCursor(cursor);
}

void TQtRichEdit::SetSelLength(std::size_t length) {
    QTextCursor cursor = textCursor();
    const int anchor = cursor.selectionStart();
    const std::size_t begin = ToTextOffset(anchor);
    // Limits the length to what is left of the text before adding, so a huge value cannot
    // overflow: with 100 characters and a start of 40, a length of 1000 ends at 100.
    const std::size_t end = begin + std::min(length, TextSize() - begin);
    const int position = ToDocumentPosition(end);
    // A selection made backwards has its anchor at the end, so it does not pass this test and is
    // set again with the anchor at its start.
    if (cursor.anchor() == anchor && cursor.position() == position)
        return;
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// ---- Fonts and looks ----

void TQtRichEdit::SetSelFont(const TFont& font) {
    const std::size_t begin = SelStart();
    story_->SetFont(begin, begin + SelLength(), font);
}

void TQtRichEdit::ApplyFontRuns(const std::vector<TFont>& fonts,
                                const std::vector<TFontRun>& runs) {
    story_->ApplyFontRuns(fonts, runs);
}

void TQtRichEdit::ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin,
                                       std::size_t end, const std::vector<TFontRun>& runs) {
    story_->ApplyFontRunsInRange(fonts, begin, end, runs);
}

void TQtRichEdit::SetBaseFont(const TFont& font) {
    story_->SetBaseFont(font);
    // Text in the base font is drawn in the widget's font, so that must follow. A QFont has no
    // colour, hence the palette below.
    setFont(story_->ShownFont(font));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, ToQColor(font.Color));
    setPalette(colours);
}

void TQtRichEdit::SetZoom(int percent) {
    // The new zoom has to be in place before ShownFont is asked for the size to draw.
    story_->SetZoom(percent);
    // Text in the base font carries no format of its own: it is drawn in the view's font.
    setFont(story_->ShownFont(story_->BaseFont()));
}

void TQtRichEdit::SetBackgroundColor(TColor color) {
    background_ = color;
    QPalette colours = palette();
    // Base is the palette role text widgets fill their background with; the text colour in the
    // copied palette is kept.
    colours.setColor(QPalette::Base, ToQColor(color));
    setPalette(colours);
}

// ---- Keys and pasted text ----

void TQtRichEdit::keyPressEvent(QKeyEvent* event) {
    // QCompleter offers a key to the editor first and acts on it if the event comes back ignored.
    // Handled here, Return would break the line instead of choosing an entry.
    if (completer_ && completer_->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore(); // the completer chooses or closes its list
            return;
        default:
            break;
        }
    }
    // These keys carry no printable text, so TypeKey answers false for them; without this test,
    // erasing would not emit textTyped.
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const bool types = TypeKey(event);
    if ((types || erases) && event->isAccepted())
        emit textTyped();
}

void TQtRichEdit::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so that the caret has already moved when ctrlClicked is emitted.
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier))
        emit ctrlClicked(ToTextOffset(cursorForPosition(event->position().toPoint()).position()));
}

bool TQtRichEdit::TypeKey(QKeyEvent* event) {
    // Characters the code page lacks are left out: a "?" in their place would be
    // text the author never typed. The note beside the caret says which.
    const QString text = event->text();
    const QString refused = CharactersOutsideWindows1252(text);
    if (refused.isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        // Return and most Ctrl combinations carry a control character or no text, so they do not
        // count as typing.
        return !text.isEmpty() && text.at(0).isPrint();
    }
    const QString kept = WithoutCharactersOutsideWindows1252(text);
    if (!kept.isEmpty()) {
        // The copy differs from the original only in its text, so the base class still sees the
        // same key and modifiers. "aЖ" goes in as "a".
        QKeyEvent narrowed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                           event->nativeVirtualKey(), event->nativeModifiers(), kept,
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&narrowed);
    }
    // The base class saw the copy or nothing at all, so the original is marked as handled here.
    // Ignored, it would go on to the parent widget, and keyPressEvent would not report typing.
    event->accept();
    ShowLeftOut(refused);
    return !kept.isEmpty() && kept.at(0).isPrint();
}

QString TQtRichEdit::LeftOutNote(const QString& characters) {
    return QStringLiteral("Stories are Windows-1252 text, which has no %1: not inserted.")
        .arg(QuoteCharacters(characters));
}

void TQtRichEdit::ShowLeftOut(const QString& characters) {
    const QPoint caret = viewport()->mapToGlobal(cursorRect().bottomLeft());
    // The empty rectangle means that moving the mouse does not hide the note; it goes after 8000
    // milliseconds at the latest.
    QToolTip::showText(caret, LeftOutNote(characters), viewport(), QRect(), 8000);
    emit charactersRefused(characters);
}

bool TQtRichEdit::ConfirmLeavingOut(const QString& characters) {
    QMessageBox question(QMessageBox::Question, QStringLiteral("Paste"),
                         QStringLiteral("Stories are Windows-1252 text, which has no %1.\n"
                                        "Insert the rest of the text without them?")
                             .arg(QuoteCharacters(characters)),
                         QMessageBox::NoButton, this);
    // Left to itself, Qt guesses whether a message is rich text, where the line break would shrink
    // to a space.
    question.setTextFormat(Qt::PlainText);
    QAbstractButton* rest =
        question.addButton(QStringLiteral("Insert the rest"), QMessageBox::AcceptRole);
    question.addButton(QMessageBox::Cancel);
    question.setDefaultButton(static_cast<QPushButton*>(rest));
    // Escape and closing the box count as Cancel, so the result is true only when the other button
    // was clicked.
    question.setEscapeButton(QMessageBox::Cancel);
    question.exec();
    return question.clickedButton() == rest;
}

namespace {

// The local files a drag carries; empty for text and remote addresses.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    // Links to remote addresses are passed over: a drag with one local file and one web link gives
    // a list of one, and counts as a drag of files.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

void TQtRichEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFiles(event->mimeData()).isEmpty())
        QPlainTextEdit::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

// Qt asks again while the drag moves, so this test has to agree with dragEnterEvent and dropEvent.
// Otherwise the base class would judge the files as text to insert.
void TQtRichEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFiles(event->mimeData()).isEmpty())
        QPlainTextEdit::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void TQtRichEdit::dropEvent(QDropEvent* event) {
    // A file dropped on the story is one to open, not a name to type in.
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void TQtRichEdit::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    // A held key repeats its press but is released once, as on Windows.
    if (event->isAutoRepeat())
        return;
    FireKeyUp(VirtualKeyCode(event->key(), event->modifiers()));
}

void TQtRichEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted and dropped text arrives as the plain 8-bit text it will be saved
    // as; Unicode line and paragraph separators become line breaks. Characters the
    // code page lacks are left out once the user agrees.
    QString text = source->text();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    const QString refused = CharactersOutsideWindows1252(text);
    if (!refused.isEmpty()) {
        text = WithoutCharactersOutsideWindows1252(text);
        // With nothing left to insert there is nothing to ask, so the note alone is shown.
        if (text.isEmpty()) {
            ShowLeftOut(refused);
            return;
        }
        // On refusal nothing is inserted, not even the characters that would fit, and no signal is
        // sent.
        if (!ConfirmLeavingOut(refused))
            return;
    }
    // A fresh object holding just the filtered text keeps the base class from reading the
    // unfiltered source.
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
    // Emitted directly rather than through ShowLeftOut, since the question has already named the
    // characters.
    if (!refused.isEmpty())
        emit charactersRefused(refused);
}

void TQtRichEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed with an input method, as typed text.
    const QString refused = CharactersOutsideWindows1252(event->commitString());
    if (refused.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The text still being composed is passed on unfiltered, as it is not yet part of the
    // document. Only the committed part is narrowed, and it replaces the same range as before.
    QInputMethodEvent narrowed(event->preeditString(), event->attributes());
    narrowed.setCommitString(WithoutCharactersOutsideWindows1252(event->commitString()),
                             event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&narrowed);
    // The sender looks at the original event, so the copy's answer is carried back to it.
    event->setAccepted(narrowed.isAccepted());
    ShowLeftOut(refused);
}

void TQtRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    // createStandardContextMenu leaves the menu to its caller. exec returns only once the menu has
    // closed, so it can be deleted at the end of this function.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // Emitted before exec, so that entries added by a slot are there when the menu opens. The
    // signal carries the viewport position, while exec needs the one on the screen.
    emit contextMenuOpening(menu.get(), event->pos());
    menu->exec(event->globalPos());
}

} // namespace qor
