/*
 * Fills a read-only QTextEdit with reader items and maps clicks back to story lines. Clear must
 * come first, as it sets the looks and the folder that Append works with; each item then becomes
 * one text block. Story lines travel inside the document as a custom format property on blocks,
 * text and pictures, so LineAt needs no table beside it. Pictures carry their own size in the same
 * way, which lets FitPictures scale them again after a resize.
 */
#include "panels/PreviewText.h"

#include "core/StoryCheck.h"
#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace qor {

namespace {

// The story line of a piece of shown text, on its characters and its block.
constexpr int LineProperty = QTextFormat::UserProperty + 1;
// A picture's own size, for scaling it again when the view's width changes.
constexpr int PictureWidthProperty = QTextFormat::UserProperty + 2;
constexpr int PictureHeightProperty = QTextFormat::UserProperty + 3;

// The picture as the author named it: "\" as "/", relative to the story's folder.
// Pixels of the transparent colour become see-through.
QImage WithTransparent(QImage image, TColor transparent) {
    // The loops below write whole QRgb values, so each pixel must take 32 bits with an alpha
    // channel, whatever format the file had.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The mask drops the alpha byte, so colours are compared by red, green and blue alone.
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == key)
                row[x] = 0;
    }
    return image;
}

} // namespace

TPreviewText::TPreviewText(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    // The text changes only through Clear and Append, so an undo history would just take memory.
    setUndoRedoEnabled(false);
    // Selectable and copyable, but no caret, links or editing.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setObjectName(QStringLiteral("PreviewText"));
}

TFont TPreviewText::FontOf(const TReaderLooks& looks, TReaderFont font, int userFont) {
    switch (font) {
    case TReaderFont::Speech:
        return looks.UseFormatSpeech ? looks.Speech : looks.Plain;
    case TReaderFont::Comment:
        return looks.UseFormatComment ? looks.Comment : looks.Plain;
    case TReaderFont::User:
        // A font number outside the header's list, negative ones included, falls back to the plain
        // font.
        if (userFont >= 0 && userFont < static_cast<int>(looks.UserFonts.size()))
            return looks.UserFonts[static_cast<std::size_t>(userFont)];
        return looks.Plain;
    case TReaderFont::Title:
        return looks.Title;
    case TReaderFont::Plain:
        break;
    }
    return looks.Plain;
}

void TPreviewText::Clear(const TReaderLooks& looks, TColor background, const QString& storyFolder) {
    looks_ = looks;
    storyFolder_ = storyFolder;
    // Both counters start again with the document: items_ at 0 makes Append reuse the empty first
    // block, and picture names may repeat since the old resources are gone.
    items_ = 0;
    pictures_ = 0;
    clear();
    document()->clear(); // drops the pictures' resources too
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(background));
    setPalette(colours);
    document()->setDefaultFont(ToQFont(looks.Plain));
}

void TPreviewText::Append(const std::vector<TReaderItem>& items) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Half a line of the plain font separates the items, whatever font an item itself uses.
    const int spacing = QFontMetrics(ToQFont(looks_.Plain)).height() / 2;
    for (const TReaderItem& item : items) {
        QTextBlockFormat block;
        block.setBottomMargin(spacing);
        block.setProperty(LineProperty, item.Line);
        // An empty document already has one block. The first item takes it over; inserting another
        // would leave a blank paragraph at the top.
        if (items_ == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        ++items_;
        // AppendPicture inserts through its own cursor at the document's end. This cursor stands
        // there too and is moved along by the insertion, so the next item follows the picture.
        if (item.Kind == TReaderItem::TKind::Image) {
            AppendPicture(item);
            continue;
        }
        for (const TReaderSpan& span : item.Spans) {
            const TReaderFont font =
                item.Kind == TReaderItem::TKind::Title ? TReaderFont::Title : span.Font;
            // A title overrides the fonts of its spans. The line is set per span because one item
            // may gather text from several story lines, and a click should name the exact one.
            QTextCharFormat format = ToCharFormat(FontOf(looks_, font, span.UserFont));
            format.setProperty(LineProperty, span.Line);
            cursor.insertText(DecodeWindows1252(span.Text), format);
        }
    }
}

int TPreviewText::PictureWidth() const {
    // The margin counts on both sides: a viewport of 400 with a margin of 4 gives 392. The floor
    // of 16 keeps the width positive in a very narrow view.
    return std::max(16, viewport()->width() - 2 * static_cast<int>(document()->documentMargin()));
}

void TPreviewText::AppendPicture(const TReaderItem& item) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Sought as the check seeks it, so a picture named in other letters is found.
    const TStoryFileLookup lookup =
        LookUpStoryFile(item.ImagePath, QFile::encodeName(storyFolder_).toStdString());
    // The lookup has three outcomes: found, not found, or no answer. An empty optional equals
    // neither true nor false, so it loads nothing and gets the "cannot be read" text below, as
    // does a file that is found but fails to load.
    const std::optional<bool> found = lookup.Found;
    QImage picture;
    if (found == true)
        picture.load(QFile::decodeName(QByteArray::fromStdString(lookup.Path)));
    if (picture.isNull()) {
        // Says which picture is missing, where it would be.
        QTextCharFormat format = ToCharFormat(looks_.Plain);
        format.setFontItalic(true);
        format.setForeground(QColor(Qt::gray));
        format.setProperty(LineProperty, item.Line);
        const QString written = DecodeWindows1252(item.ImagePath);
        cursor.insertText(found == false
                              ? QStringLiteral("[picture %1 not found]").arg(written)
                              : QStringLiteral("[picture %1 cannot be read]").arg(written),
                          format);
        return;
    }
    if (item.Transparent)
        picture = WithTransparent(picture, *item.Transparent);
    // The number is raised before use, so each picture since the last Clear has a name of its own
    // and none replaces another's resource.
    const QUrl name(QStringLiteral("preview-picture:%1").arg(++pictures_));
    document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setProperty(LineProperty, item.Line);
    // The format's width and height hold the shown size, so the picture's own size is kept
    // separately.
    format.setProperty(PictureWidthProperty, picture.width());
    format.setProperty(PictureHeightProperty, picture.height());
    const int width = PictureWidth();
    format.setWidth(width);
    // Keeps the proportions: a picture of 800 by 600 shown 392 wide becomes 294 high. The cast
    // avoids integer division.
    format.setHeight(static_cast<double>(width) * picture.height() / std::max(1, picture.width()));
    cursor.insertImage(format);
}

void TPreviewText::FitPictures() {
    if (pictures_ == 0)
        return;
    const int width = PictureWidth();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // A picture that already has the right width is left alone, which spares the document
            // a change and a new layout.
            if (static_cast<int>(format.width()) == width)
                continue;
            // Scaling starts from the picture's own size, not the shown one, so repeated resizes
            // add up no rounding errors. The minimum of 1 prevents a division by zero.
            const double own = std::max(1, format.property(PictureWidthProperty).toInt());
            format.setWidth(width);
            format.setHeight(width * format.property(PictureHeightProperty).toInt() / own);
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

int TPreviewText::LineAt(const QPoint& point) const {
    // The point is relative to the viewport, while the layout counts from the document's top left,
    // so the scroll offsets are added.
    const QPointF at =
        point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (position < 0)
        return -1;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return -1;
    // The piece under the point: the fragment holding the position, else the one
    // it ends (a click after a line's last character).
    int line = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() > position)
            break;
        // The value is kept from fragment to fragment, so a position just past the last one still
        // gets that fragment's line.
        if (fragment.charFormat().hasProperty(LineProperty))
            line = fragment.charFormat().property(LineProperty).toInt();
        if (fragment.contains(position))
            break;
    }
    // A block without marked text, such as an empty paragraph, still knows the line of its item.
    if (line < 0 && block.blockFormat().hasProperty(LineProperty))
        line = block.blockFormat().property(LineProperty).toInt();
    return line;
}

void TPreviewText::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void TPreviewText::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so that the selection tested below is the one this click leaves
    // behind.
    QTextEdit::mouseReleaseEvent(event);
    // A release far from the press is a drag even if it selected nothing.
    if (event->button() != Qt::LeftButton || textCursor().hasSelection() ||
        (event->position().toPoint() - pressed_).manhattanLength() >=
            QApplication::startDragDistance())
        return;
    const int line = LineAt(event->position().toPoint());
    if (line >= 0)
        emit lineClicked(line);
}

void TPreviewText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    FitPictures();
}

} // namespace qor
