#pragma once
// The common font and colour dialogs as the header dialogs use them: each keeps
// its value (Font, Color) between uses, opens showing it, and takes the user's
// choice into it only on OK.
#include "core/Font.h"

#include <QColorDialog>
#include <QFontDialog>

class QComboBox;

namespace qor {

// Qt's own font dialog with the colour choice it lacks: a colour list beside the
// underline and strike-out effects.
class TFontDialog : public QFontDialog {
    Q_OBJECT
public:
    explicit TFontDialog(QWidget* parent = nullptr);

    // Runs the dialog modally on Font; true and Font updated on OK.
    bool Execute();

    // The colour list's current colour.
    TColor SelectedColor() const;
    void SelectColor(TColor color);

    TFont Font;
    QComboBox* ColorBox = nullptr;
};

class TColorDialog : public QColorDialog {
    Q_OBJECT
public:
    explicit TColorDialog(QWidget* parent = nullptr);

    // Runs the dialog modally on Color; true and Color updated on OK.
    bool Execute();

    TColor Color = clBlack;
};

} // namespace qor
