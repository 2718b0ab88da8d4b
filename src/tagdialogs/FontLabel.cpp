#include "tagdialogs/FontLabel.h"

#include "shell/FontConversion.h"

#include <QMouseEvent>

namespace qor {

TFontLabel::TFontLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    SetFont(font_);
}

void TFontLabel::SetFont(const TFont& font) {
    font_ = font;
    setFont(ToQFont(font_));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ToQColor(font_.Color));
    setPalette(colours);
    adjustSize();
}

void TFontLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a release over the label counts, as a click would.
    if (rect().contains(event->position().toPoint()))
        emit MouseUp(event->button());
}

} // namespace qor
