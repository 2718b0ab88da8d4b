#pragma once
// The look the header dialogs share: a dialog frame with a close box only, a black
// background and white captions (grey when disabled); buttons, edits and lists keep
// the light faces and visible frames of ordinary controls. Sizes that must follow
// the font are counted in characters and lines of the widget's own font.
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace qor {

void ApplyTagDialogLook(QDialog* dialog, const QString& title);

// A push button of the dialog policy (DialogPolicy.h) with an ordinary control's
// colours on the black background.
QPushButton* CreateTagDialogButton(QWidget* parent, const QString& caption);

// The forms' font, MS Sans Serif, at the desktop's font size: only the family is
// set, so the size follows the desktop font wherever it changes.
void UseFormFont(QWidget* widget);

// For a control that draws its own face or frame on the black background (a
// button, an edit, a list, a spinner): the light face, dark text and arrows and
// grey frame of an ordinary dialog's control, whatever colours it inherits.
void UseControlColours(QWidget* control);

// `count` average letters, or `count` lines, of the widget's current font.
int CharacterWidths(const QWidget* widget, int count);
int LineHeights(const QWidget* widget, int count);

} // namespace qor
