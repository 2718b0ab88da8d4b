/*
 * Scales the original layout's sizes to the desktop and colours widgets through their palettes.
 * The colour setters copy the widget's palette, change it and set it again, so calls on one widget
 * add up. Their order matters: SetTextColor mixes the disabled colour from the Window colour it
 * finds, which SetBackground and KeepFrameVisible change. Lengths from FromOriginal follow the
 * widget's font, so that has to be set first.
 */
#include "builders/BuilderLooks.h"

#include "widgets/DialogPolicy.h"
#include "widgets/FontConversion.h"
#include "widgets/TitleWidth.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The original controls' font, 11 pixels high, and the line it takes.
constexpr double OriginalBasePixels = 11.0;
constexpr double OriginalBasePoints = 8.0;
constexpr double UsualDesktopPoints = 9.0;
constexpr int OriginalLineHeight = 13;

// Frames are drawn in shades of this; on black they need a light one.
const QColor FrameWindowColor(160, 160, 160);

// Inactive is set too, or the colour could change when the window loses the focus.
void SetColorInEveryGroup(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, color);
}

} // namespace

QFont DialogFont(const QString& family, int originalPixels) {
    // The original's 11 pixels are 8 points, drawn where desktops now use 9: a
    // desktop at its usual size shows the original's sizes, a larger one more.
    const QFont desktop = QApplication::font();
    QFont font(family);
    // Caption size 13 gives 8 * 13 / 11, about 9.5 points, on a 9-point desktop and about 12.6 on
    // a 12-point one. A font set in pixels reports no positive point size, so the other branch
    // scales its pixels and keeps at least 1, since Qt refuses 0.
    const double scale = originalPixels / OriginalBasePixels;
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(OriginalBasePoints * scale * desktop.pointSizeF() / UsualDesktopPoints);
    else
        font.setPixelSize(std::max(1, int(std::lround(desktop.pixelSize() * scale))));
    return font;
}

int FromOriginal(const QWidget* widget, int originalPixels) {
    // With a font line of 16 pixels, 41 becomes 41 * 16 / 13, rounded to 50.
    const int line = QFontMetrics(widget->font()).height();
    return int(std::lround(double(originalPixels) * line / OriginalLineHeight));
}

QSize FromOriginal(const QWidget* widget, QSize originalPixels) {
    return {FromOriginal(widget, originalPixels.width()),
            FromOriginal(widget, originalPixels.height())};
}

void SetFixedDialogFrame(QDialog* dialog, QLayout* layout) {
    // Changing the flags hides a window that is already visible, so this belongs before the first
    // show.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepTitleWidth(*dialog);
}

void SetBackground(QWidget* widget, TColor color) {
    QPalette palette = widget->palette();
    SetColorInEveryGroup(palette, QPalette::Window, ToQColor(color));
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the parent would
    // show through.
    widget->setAutoFillBackground(true);
}

// White on black gives 255 / 2 = 127 in each channel, a mid grey.
QColor DisabledTextColor(const QColor& text, const QColor& background) {
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

void SetTextColor(QWidget* widget, TColor color) {
    QPalette palette = widget->palette();
    const QColor text = ToQColor(color);
    palette.setColor(QPalette::Active, QPalette::WindowText, text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     DisabledTextColor(text, palette.color(QPalette::Window)));
    widget->setPalette(palette);
}

void SetEditColors(QWidget* widget, TColor text, TColor background) {
    QPalette palette = widget->palette();
    const QColor textColor = ToQColor(text);
    const QColor backgroundColor = ToQColor(background);
    palette.setColor(QPalette::Active, QPalette::Text, textColor);
    palette.setColor(QPalette::Inactive, QPalette::Text, textColor);
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     DisabledTextColor(textColor, backgroundColor));
    SetColorInEveryGroup(palette, QPalette::Base, backgroundColor);
    widget->setPalette(palette);
    // Comes after setPalette because it reads the widget's palette afresh; done earlier, its grey
    // would be overwritten by the local copy.
    KeepFrameVisible(widget);
}

void KeepFrameVisible(QWidget* control) {
    QPalette palette = control->palette();
    SetColorInEveryGroup(palette, QPalette::Window, FrameWindowColor);
    control->setPalette(palette);
}

QLabel* CreateLabel(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    // Keeps a caption with angle brackets from being taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 13));
    SetTextColor(label, clWhite);
    return label;
}

QPushButton* CreateButton(QWidget* parent, const QString& caption) {
    return CreateDialogButton(parent, caption);
}

} // namespace qor
