/*
 * Turns mouse releases and key presses into the same MouseUp signal, so a listener handles both
 * alike.
 */
#include "tagdialogs/ActionLabel.h"

#include "widgets/LabelFocus.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qor {

namespace {

// Room for the focus frame around the caption.
constexpr int FocusMargin = 3;

} // namespace

TActionLabel::TActionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setMargin(FocusMargin);
}

void TActionLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a release over the label counts, as a click would.
    if (rect().contains(event->position().toPoint()))
        emit MouseUp(event->button());
}

void TActionLabel::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(*event)) {
        emit MouseUp(Qt::LeftButton);
        return;
    }
    // The comparisons below are exact, so the keypad flag is dropped first. With Ctrl or Alt held
    // neither matches, and the key goes on to QLabel.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((modifiers == Qt::NoModifier && key == Qt::Key_Menu) ||
        (modifiers == Qt::ShiftModifier && key == Qt::Key_F10)) {
        emit MouseUp(Qt::RightButton);
        return;
    }
    QLabel::keyPressEvent(event);
}

void TActionLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // Drawn after the label so that the frame lies on top; one pixel less in width and height
    // keeps its right and bottom lines inside the widget.
    if (hasFocus())
        DrawFocusFrame(*this, rect().adjusted(0, 0, -1, -1));
}

} // namespace qor
