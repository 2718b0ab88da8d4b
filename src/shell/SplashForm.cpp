#include "shell/SplashForm.h"
#include "widgets/TitleWidth.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// The picture area keeps the size of the splash bitmap it shows.
const QSize PictureSize(500, 300);

// MS Sans Serif at `points` of the original, whose 8 points were the desktop's
// own size; so the text grows with the desktop font.
QFont SplashFont(int points, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    const QFont desktop = QApplication::font();
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(desktop.pointSizeF() * points / 8.0);
    else
        font.setPixelSize(std::max(1, desktop.pixelSize() * points / 8));
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int points, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(SplashFont(points, bold));
    return label;
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About QOR Editor V1.0"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setMinimumSize(PictureSize);
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = MakeLabel(this, QStringLiteral("QOR Editor V1.0"), 10, true);
    Label2 = MakeLabel(this, QStringLiteral("The editor for QOR interactive stories"), 8, false);
    Label3 = MakeLabel(this, QStringLiteral("Version 1.0"), 8, false);
    Label4 = MakeLabel(this, QStringLiteral("Read Licence.txt for legal information."), 8, false);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject); // modal result Cancel

    // The picture across the top; below it the lines about the program, the
    // version at the right of the second, and Close across the width.
    auto* text = new QVBoxLayout;
    const int margin = fontMetrics().averageCharWidth() + 2;
    text->setContentsMargins(margin, 0, margin, margin);
    text->setSpacing(2);
    text->addWidget(Label1);
    auto* line = new QHBoxLayout;
    line->setSpacing(2 * margin);
    line->addWidget(Label2);
    line->addStretch(1);
    line->addWidget(Label3);
    text->addLayout(line);
    text->addWidget(Label4);
    text->addSpacing(margin);
    text->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1);
    layout->addLayout(text);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepTitleWidth(*this);
}

void TSplashForm::setVisible(bool visible) {
    // Decided before the layout sizes the form for showing, so it opens at its size.
    if (visible)
        Image1->setHidden(Image1->pixmap().isNull());
    QDialog::setVisible(visible);
}

} // namespace qor
