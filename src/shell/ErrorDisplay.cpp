#include "shell/ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

namespace qor {

QString DefaultErrorText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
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
