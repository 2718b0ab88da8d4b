#include "tagdialogs/FontLabel.h"
#include "tagdialogs/ReadableColours.h"

#include "widgets/FontConversion.h"

namespace qor {

TFontLabel::TFontLabel(const QString& caption, QWidget* parent) : TActionLabel(caption, parent) {
    SetFont(font_);
}

void TFontLabel::SetFont(const TFont& font) {
    font_ = font;
    setFont(ToQFont(font_));
    ShowReadably();
    adjustSize();
}

QColor TFontLabel::BackdropColor() const {
    return palette().color(QPalette::Window);
}

void TFontLabel::ShowReadably() {
    const QColor text = ToQColor(font_.Color);
    const QWidget* holder = parentWidget() ? parentWidget() : this;
    const QColor behind = holder->palette().color(QPalette::Window);
    const QColor backdrop = ReadableBackdrop(text, behind);
    QPalette colours = palette();
    // The caption keeps its font's colour in every state: it is a sample. The
    // label's own background equals what lies behind it unless it needs a backdrop.
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Window, backdrop);
    setPalette(colours);
    setAutoFillBackground(backdrop != behind);
}

} // namespace qor
