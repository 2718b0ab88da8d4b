#include "widgets/InputDialog.h"
#include "widgets/TitleWidth.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace qor {

namespace {

constexpr int EditMaxLength = 255;

// Qt has no per-edit mask character; the edit asks its style for one.
class TMaskStyle : public QProxyStyle {
public:
    TMaskStyle(const QString& baseStyle, QChar mask) : QProxyStyle(baseStyle), mask_(mask) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_;
};

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window.move(area.left() + (area.width() - window.width()) / 2,
                area.top() + (area.height() - window.height()) / 2);
}

} // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const auto magnitude = std::uint64_t(product < 0 ? -product : product);
    const auto divisor = std::uint64_t(c < 0 ? -std::int64_t(c) : std::int64_t(c));
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (rounded > limit)
        return -1;
    return negative ? int(-std::int64_t(rounded)) : int(rounded);
}

QSize AveCharSizeFromExtent(QSize lettersExtent) {
    return {lettersExtent.width() / 52, lettersExtent.height()};
}

QSize GetAveCharSize(const QFontMetrics& metrics) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return AveCharSizeFromExtent({metrics.horizontalAdvance(letters), metrics.height()});
}

TInputQueryLayout ComputeInputQueryLayout(int w, int h) {
    // Horizontal values are quarters of w, vertical values eighths of h.
    const auto x = [w](int quarters) { return MulDiv(quarters, w, 4); };
    const auto y = [h](int eighths) { return MulDiv(eighths, h, 8); };
    TInputQueryLayout layout;
    layout.Client = QSize(x(180), y(63));
    layout.Label = QPoint(x(8), y(8));
    layout.Edit = QPoint(layout.Label.x(), y(19));
    layout.EditWidth = x(164);
    const QSize button(x(50), y(14));
    layout.OkButton = QRect(QPoint(x(38), y(41)), button);
    layout.CancelButton = QRect(QPoint(x(92), y(41)), button);
    return layout;
}

bool AdvInputQuery(const QString& caption, const QString& prompt, QString& value,
                   QChar passwordChar) {
    // Declared before the dialog so that it outlives the edit that uses it.
    std::unique_ptr<TMaskStyle> maskStyle;

    QDialog form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const QSize charSize = GetAveCharSize(QFontMetrics(form.font()));
    const TInputQueryLayout layout = ComputeInputQueryLayout(charSize.width(), charSize.height());
    form.setWindowTitle(caption);
    // As wide as the caption needs at least, so the title bar shows all of it.
    form.setFixedSize(layout.Client.expandedTo(QSize(TitleBarWidth(form), 0)));
    CentreOnScreen(form);

    // Created in this order, so Tab runs edit, OK, Cancel.
    auto* label = new QLabel(&form);
    label->setTextFormat(Qt::PlainText);
    label->setText(prompt);
    label->move(layout.Label);
    label->adjustSize();

    auto* edit = new QLineEdit(&form);
    // The limit binds typing only; a longer preset is shown whole, as the Windows
    // edit did, rather than cut short.
    edit->setMaxLength(std::max(EditMaxLength, int(value.size())));
    if (!passwordChar.isNull()) {
        maskStyle = std::make_unique<TMaskStyle>(QApplication::style()->name(), passwordChar);
        edit->setStyle(maskStyle.get());
        edit->setEchoMode(QLineEdit::Password);
    }
    edit->setText(value);
    edit->selectAll();
    edit->setGeometry(layout.Edit.x(), layout.Edit.y(), layout.EditWidth,
                      edit->sizeHint().height());

    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setGeometry(layout.OkButton);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);

    // QDialog rejects on Esc and on the close box by itself.
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &form);
    cancel->setGeometry(layout.CancelButton);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    edit->setFocus();
    if (form.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

} // namespace qor
