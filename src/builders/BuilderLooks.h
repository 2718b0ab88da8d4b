#pragma once
// The look the statement dialogs share: dialog frames on black, white captions in
// MS Sans Serif, controls whose frames stay visible on black, greyed text on
// disabled controls, buttons that never act as the default button but take Enter
// when they have the focus. Sizes follow the desktop's font: the original layout's
// pixel values are its proportions at the original font, scaled from there.
#include "core/Font.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace qor {

// The font the original drew `originalPixels` high (its controls' 11 pixels were 8
// points), grown as the desktop's font is grown beyond the usual 9 points.
QFont DialogFont(const QString& family, int originalPixels);

// A length of the original layout, scaled as the widget's font line is to the
// original font's line of 13 pixels.
int FromOriginal(const QWidget* widget, int originalPixels);
QSize FromOriginal(const QWidget* widget, QSize originalPixels);

// Title bar with a close box only; the dialog takes the size its layout needs and
// cannot be resized.
void SetFixedDialogFrame(QDialog* dialog, QLayout* layout);
void SetBackground(QWidget* widget, TColor color);
// The text colour of an enabled control; a disabled one shows the colour halfway
// to its background, so it still reads but looks disabled.
void SetTextColor(QWidget* widget, TColor color);
QColor DisabledTextColor(const QColor& text, const QColor& background);
// Text and background of a list, memo or edit field, inside a frame that shows on
// the black dialog.
void SetEditColors(QWidget* widget, TColor text, TColor background);
// The styles draw frames in shades of the control's window colour: a grey one
// keeps them visible where the dialog is black.
void KeepFrameVisible(QWidget* control);

// A white caption that sizes itself to its text.
QLabel* CreateLabel(QWidget* parent, const QString& caption);
// A button that Enter presses while it has the focus; it never becomes the
// dialog's default button, so Enter elsewhere presses nothing.
QPushButton* CreateButton(QWidget* parent, const QString& caption);

} // namespace qor
