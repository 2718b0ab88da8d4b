/*
 * Gives the header dialogs their common look: a black palette for the dialog, light grey control
 * colours for its buttons, and sizes derived from a widget's font instead of fixed pixels.
 */
#include "tagdialogs/TagDialogLook.h"

#include "widgets/DialogPolicy.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPushButton>

namespace qor {

namespace {

// Disabled is left out because its text gets a grey of its own.
constexpr QPalette::ColorGroup EnabledGroups[] = {QPalette::Active, QPalette::Inactive};

} // namespace

void ApplyTagDialogLook(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    // CustomizeWindowHint switches off the default title bar hints, so just the title and the
    // close button are asked for.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    ApplyBlackDialogPalette(dialog);
}

QPushButton* CreateTagDialogButton(QWidget* parent, const QString& caption) {
    QPushButton* button = CreateDialogButton(parent, caption);
    UseControlColours(button);
    return button;
}

void UseFormFont(QWidget* widget) {
    QFont family; // resolves nothing but the family: the size stays the desktop's
    family.setFamilies({QStringLiteral("MS Sans Serif")});
    widget->setFont(family);
}

void UseControlColours(QWidget* control) {
    // Starting from the current palette keeps the roles not set below, such as the highlight
    // colours.
    QPalette colours = control->palette();
    const QColor face(240, 240, 240);
    colours.setColor(QPalette::Window, face);
    colours.setColor(QPalette::Button, face);
    colours.setColor(QPalette::Light, Qt::white);
    colours.setColor(QPalette::Midlight, QColor(227, 227, 227));
    colours.setColor(QPalette::Mid, QColor(160, 160, 160));
    colours.setColor(QPalette::Dark, QColor(160, 160, 160));
    colours.setColor(QPalette::Shadow, QColor(105, 105, 105));
    // The calls above set a role for all the groups at once; text is set by group so that a
    // disabled control stays distinguishable.
    for (const QPalette::ColorGroup group : EnabledGroups) {
        colours.setColor(group, QPalette::WindowText, Qt::black);
        colours.setColor(group, QPalette::ButtonText, Qt::black);
    }
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    control->setPalette(colours);
}

int CharacterWidths(const QWidget* widget, int count) {
    // Measured over the letters, as Windows sizes its dialogs: a font's declared
    // average width counts every glyph it holds and can be far wider than text.
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Multiplying before dividing loses less to integer rounding: if the 52 letters measure 390
    // pixels, 4 characters give 1560 / 52 = 30, while dividing first would give 7 * 4 = 28.
    return widget->fontMetrics().horizontalAdvance(letters) * count / int(letters.size());
}

int LineHeights(const QWidget* widget, int count) {
    return widget->fontMetrics().lineSpacing() * count;
}

} // namespace qor
