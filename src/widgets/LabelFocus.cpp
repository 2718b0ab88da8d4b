/*
 * Decides which key presses activate a label that acts as a button, and paints the dotted frame of
 * its focus.
 */
#include "widgets/LabelFocus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace qor {

bool IsActivationKey(const QKeyEvent& event) {
    const int key = event.key();
    // The keypad's Enter carries KeypadModifier, so that bit is masked out before the comparison.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

void DrawFocusFrame(QWidget& widget, const QRect& frame) {
    QPainter painter(&widget);
    painter.setPen(QPen(widget.palette().color(widget.foregroundRole()), 1, Qt::DotLine));
    painter.drawRect(frame);
}

} // namespace qor
