#pragma once
// Labels that stand in for buttons: the keys that press them and the frame that
// shows their keyboard focus, alike in every dialog.
class QKeyEvent;
class QRect;
class QWidget;

namespace qor {

// Space, Return or Enter (also on the keypad), without other modifiers.
bool IsActivationKey(const QKeyEvent& event);

// A dotted frame in the widget's caption colour along `frame`; call from the
// widget's paintEvent while it has the focus.
void DrawFocusFrame(QWidget& widget, const QRect& frame);

} // namespace qor
