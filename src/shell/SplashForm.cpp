#include "shell/SplashForm.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int top, int pointSize, bool bold) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(8, top, 484, pointSize * 2 + 2);
    return label;
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About QOR Editor V1.0"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(500, 385);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 500, 300);
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = MakeLabel(this, QStringLiteral("QOR Editor V1.0"), 300, 10, true);
    Label2 =
        MakeLabel(this, QStringLiteral("The editor for QOR interactive stories"), 318, 8, false);
    Label3 = MakeLabel(this, QStringLiteral("Version 1.0"), 318, 8, false);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 =
        MakeLabel(this, QStringLiteral("Read Licence.txt for legal information."), 334, 8, false);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setGeometry(8, 352, 489, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject); // modal result Cancel
}

} // namespace qor
