/*
 * Draws line numbers in a strip left of the text, in room it reserves through the editor's left
 * viewport margin. The strip is a child of the editor, beside the viewport, and follows it through
 * signals and event filters: scrolling shifts it, while a new line count, size or font leads to
 * UpdateGeometry, which sets margin and position together. Painting asks VisibleNumbers for the
 * lines in view and their baselines, so its cost follows the visible text and not the story's
 * length.
 */
#include "panels/LineNumberGutter.h"

#include "storycontrol/QtRichEdit.h"
#include "widgets/FontConversion.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Room left and right of the numbers, in widths of a digit's fraction.
int Padding(const QFontMetrics& metrics) {
    return std::max(3, metrics.horizontalAdvance(u'9') / 2);
}

} // namespace

TLineNumberGutter::TLineNumberGutter(TQtRichEdit* edit) : QWidget(edit), edit_(edit) {
    setObjectName(QStringLiteral("LineNumbers"));
    hide();
    // The font and colours follow the story's; the size follows the text's area.
    edit_->installEventFilter(this);
    edit_->viewport()->installEventFilter(this);
    connect(edit_, &QPlainTextEdit::updateRequest, this, &TLineNumberGutter::OnUpdateRequest);
    connect(edit_, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGeometry(); });
}

void TLineNumberGutter::SetShown(bool shown) {
    shown_ = shown;
    UpdateGeometry();
}

int TLineNumberGutter::WidthNeeded() const {
    const QFontMetrics metrics(edit_->font());
    int digits = 1;
    // Counts the decimal digits of the highest number: 250 goes to 25 and then 2, which gives 3.
    for (int count = std::max(1, edit_->blockCount()); count >= 10; count /= 10)
        ++digits;
    // One padding lies left of the numbers and two lie right of them, as paintEvent assumes. With
    // digits 8 wide and a padding of 4, three digits need 36 and end at 28.
    return metrics.horizontalAdvance(u'9') * digits + 3 * Padding(metrics);
}

void TLineNumberGutter::UpdateGeometry() {
    const int width = shown_ ? WidthNeeded() : 0;
    // A new margin resizes the viewport, whose Resize event leads back here through eventFilter;
    // the comparison lets that nested call leave the margin alone.
    if (edit_->viewportMargins().left() != width)
        edit_->setViewportMargins(width, 0, 0, 0);
    if (!shown_) {
        hide();
        return;
    }
    // Beside the text's area alone, not over the horizontal scroll bar below it.
    const QRect text = edit_->viewport()->geometry();
    // Read after the margin was set, text.left() already includes it, so the strip fills just the
    // room freed.
    setGeometry(text.left() - width, text.top(), width, text.height());
    show();
    update();
}

void TLineNumberGutter::OnUpdateRequest(const QRect& rect, int dy) {
    if (!shown_)
        return;
    // A scroll moves the pixels already drawn and repaints only the part laid bare. Otherwise the
    // rectangle's rows are repainted; its y fits here because strip and viewport share their top
    // edge.
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), width(), rect.height());
}

bool TLineNumberGutter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
        if (shown_)
            UpdateGeometry();
        break;
    case QEvent::PaletteChange:
        // Both colours are read from the editor, so the viewport's own palette does not matter.
        if (watched == edit_)
            update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<TLineNumberGutter::TDrawnNumber> TLineNumberGutter::VisibleNumbers() const {
    std::vector<TDrawnNumber> numbers;
    // Turns document positions into viewport ones, which are also the strip's vertical positions.
    const QPointF offset = edit_->contentOffset();
    for (QTextBlock block = edit_->firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = edit_->blockBoundingGeometry(block).translated(offset);
        if (box.top() > height())
            break;
        if (!block.isVisible() || box.bottom() < 0)
            continue;
        // On the baseline of the line's first row, whatever fonts that row holds.
        qreal baseline = box.top() + QFontMetricsF(edit_->font()).ascent();
        const QTextLayout* layout = block.layout();
        // A block without a laid-out row keeps the estimate from the editor font's ascent.
        if (layout && layout->lineCount() > 0) {
            const QTextLine row = layout->lineAt(0);
            baseline = box.top() + row.y() + row.ascent();
        }
        // Blocks count from 0. A wrapped line is still one block, so it gets one number, beside
        // its first row.
        numbers.push_back(
            {QString::number(block.blockNumber() + 1), static_cast<int>(std::lround(baseline))});
    }
    return numbers;
}

void TLineNumberGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), ToQColor(edit_->BackgroundColor()));
    QColor ink = ToQColor(edit_->BaseFont().Color);
    painter.setFont(edit_->font());
    const QFontMetrics metrics(edit_->font());
    const int right = width() - 2 * Padding(metrics);
    painter.setPen(ink);
    // Subtracting each number's own width lines up the last digits, so 9 stands above the 0 of 10.
    for (const TDrawnNumber& number : VisibleNumbers())
        painter.drawText(right - metrics.horizontalAdvance(number.Text), number.Baseline,
                         number.Text);
    // A faint rule between the numbers and the text.
    ink.setAlpha(80);
    painter.setPen(ink);
    painter.drawLine(width() - 1, event->rect().top(), width() - 1, event->rect().bottom());
}

} // namespace qor
