#pragma once
// ModalDriver steps for the font and colour dialogs that the header dialogs open.
#include "ModalDriver.h"
#include "tagdialogs/FontDialogs.h"
#include "widgets/FontConversion.h"

#include <QComboBox>
#include <QCoreApplication>

#include <optional>
#include <ostream>

namespace qor {
// Readable fonts in test failures.
inline void PrintTo(const TFont& font, std::ostream* out) {
    *out << font.Name << "/" << font.Size << "/style " << font.Style << "/colour " << std::hex
         << font.Color << std::dec << "/charset " << font.Charset;
}
} // namespace qor

namespace qor::test {

// Chooses `font` (family, size, styles) and `color` (one of the listed colours) in
// the font dialog and presses OK, or Cancel when no font is given. Records the font and colour it
// opened with.
inline ModalDriver::Step AnswerFont(std::optional<QFont> font, TColor color = clBlack,
                                    QFont* openedWith = nullptr, TColor* openedColor = nullptr) {
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<TFontDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // Let the dialog finish filling its family and size lists first.
        QCoreApplication::processEvents();
        if (openedWith)
            *openedWith = dialog->currentFont();
        if (openedColor)
            *openedColor = dialog->SelectedColor();
        if (!font) {
            dialog->reject();
            return;
        }
        dialog->setCurrentFont(*font);
        dialog->ColorBox->setCurrentIndex(dialog->ColorBox->findData(QVariant::fromValue(color)));
        dialog->accept();
    };
}

// Picks `color` in the colour dialog and presses OK, or Cancel when none is given.
inline ModalDriver::Step AnswerColor(std::optional<TColor> color, TColor* openedWith = nullptr) {
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<TColorDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        if (openedWith)
            *openedWith = FromQColor(dialog->currentColor());
        if (!color) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(ToQColor(*color));
        dialog->accept();
    };
}

} // namespace qor::test
