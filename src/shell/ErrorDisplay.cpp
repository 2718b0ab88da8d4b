#include "shell/ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

namespace qor {

QString DefaultErrorText(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > QChar('.'))
        text += '.';
    // A message quoting a huge value (a megabyte line of a settings file) would make
    // a box no screen can show: keep its beginning and its end, which says what failed.
    constexpr qsizetype Head = 200, Tail = 100;
    if (text.size() > Head + Tail + 100)
        text = text.left(Head) + QStringLiteral(" ... ") + text.right(Tail);
    return text;
}

void ShowDefaultError(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("QOR Editor"),
                    DefaultErrorText(QString::fromLocal8Bit(error.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowDefaultError(error);
    }
}

} // namespace qor
