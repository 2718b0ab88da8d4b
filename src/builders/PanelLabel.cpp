/*
 * Keeps the whole text apart from what QLabel draws. ShowFittingText hands QLabel the full or the
 * elided text and runs again when the text, size, font or style changes, while the size hints are
 * measured from the full text, so eliding never shrinks what the label asks for.
 */
#include "builders/PanelLabel.h"

#include "widgets/LabelFocus.h"
#include "widgets/PlainToolTip.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

namespace qor {

TPanelLabel::TPanelLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void TPanelLabel::setText(const QString& text) {
    fullText_ = text;
    ShowFittingText();
    updateGeometry();
}

void TPanelLabel::SetPreferredTextWidth(int pixels) {
    preferredTextWidth_ = pixels;
    updateGeometry();
}

void TPanelLabel::SetActivatable(bool activatable) {
    activatable_ = activatable;
    setFocusPolicy(activatable ? Qt::StrongFocus : Qt::NoFocus);
}

int TPanelLabel::Overhead() const {
    const QMargins margins = contentsMargins();
    int indent = this->indent();
    // A negative indent is QLabel's automatic setting; it is counted here as one "x" per side, and
    // only with a frame.
    if (indent < 0)
        indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) : 0;
    return margins.left() + margins.right() + 2 * margin() + 2 * indent;
}

QSize TPanelLabel::sizeHint() const {
    int textWidth = fontMetrics().horizontalAdvance(fullText_);
    if (preferredTextWidth_ > 0)
        textWidth = std::min(textWidth, preferredTextWidth_);
    // The spare pixel means 100 pixels of text get room for 101.
    return {textWidth + Overhead() + 1, QLabel::sizeHint().height()};
}

QSize TPanelLabel::minimumSizeHint() const {
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("W\u2026W"));
    return {std::min(sizeHint().width(), ellipsis + Overhead() + 1), sizeHint().height()};
}

void TPanelLabel::ShowFittingText() {
    const int room = width() - Overhead();
    const QFontMetrics metrics = fontMetrics();
    const bool fits = metrics.horizontalAdvance(fullText_) <= room;
    // The qualified call matters: this class's own setText would replace fullText_ with the elided
    // text and call back here endlessly.
    QLabel::setText(fits ? fullText_ : metrics.elidedText(fullText_, Qt::ElideMiddle, room));
    setToolTip(fits ? QString() : PlainToolTip(fullText_));
}

void TPanelLabel::keyPressEvent(QKeyEvent* event) {
    if (activatable_ && IsActivationKey(*event)) {
        emit Activated();
        // Skipping the base call keeps Enter from travelling on to the dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void TPanelLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    const int inset = frameWidth() + 1;
    DrawFocusFrame(*this, rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

void TPanelLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowFittingText();
}

void TPanelLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowFittingText();
}

} // namespace qor
