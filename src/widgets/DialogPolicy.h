#pragma once
// How every dialog of the editor takes keys and looks, in one place.
//
// Keys: no push button is ever the default one, so Enter in a field or on a check
// box presses nothing; Enter on a focused push button presses it, as Space does.
// Look: a black dialog with white captions, grey when disabled.
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qor {

// Makes Enter press `button` while it has the focus, and never makes it the
// dialog's default button.
void PressOnEnter(QPushButton& button);

// A push button that follows the rule above.
QPushButton* CreateDialogButton(QWidget* parent, const QString& caption);

// The row of buttons at the foot of a dialog, in the given order: centred, pushed
// to the right edge, or spread from edge to edge.
enum class TButtonRowAlignment { Centre, Right, Spread };
QHBoxLayout* CreateButtonRow(std::initializer_list<QPushButton*> buttons,
                             TButtonRowAlignment alignment = TButtonRowAlignment::Centre);

// The black dialog: black background, white captions, grey captions when disabled.
void ApplyBlackDialogPalette(QWidget* dialog);

} // namespace qor
