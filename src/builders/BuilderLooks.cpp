#include "builders/BuilderLooks.h"

#include "shell/FontConversion.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace qor {

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

void SetFixedDialogFrame(QWidget* dialog, int width, int height) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(width, height);
}

void SetBackground(QWidget* widget, TColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetEditColors(QWidget* widget, TColor text, TColor background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, ToQColor(text));
    palette.setColor(QPalette::Base, ToQColor(background));
    widget->setPalette(palette);
}

void SetTextColor(QWidget* widget, TColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    widget->setPalette(palette);
}

QLabel* CreateLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(label, clWhite);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* CreateButton(QWidget* parent, const QString& caption, int left, int top, int width,
                          int height) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(left, top, width, height);
    return button;
}

} // namespace qor
