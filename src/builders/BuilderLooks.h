#pragma once
// The look the statement dialogs share: fixed dialog frames on black, white
// captions in MS Sans Serif, buttons that never act as the default button.
#include "core/Font.h"

#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace qor {

// A font whose characters are `pixels` high.
QFont PixelFont(const QString& family, int pixels);

// Client area of a fixed size; title bar with a close box only.
void SetFixedDialogFrame(QWidget* dialog, int width, int height);
void SetBackground(QWidget* widget, TColor color);
void SetTextColor(QWidget* widget, TColor color);
// Text and background of a list, memo or edit field.
void SetEditColors(QWidget* widget, TColor text, TColor background);

// A white caption at (left, top) that sizes itself to its text.
QLabel* CreateLabel(QWidget* parent, const QString& caption, int left, int top);
QPushButton* CreateButton(QWidget* parent, const QString& caption, int left, int top, int width,
                          int height);

} // namespace qor
