#include "widgets/ErrorDisplay.h"

#include "core/Errors.h"
#include "widgets/Windows1252.h"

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

QString ErrorMessage(const std::exception& error) {
    // Story errors quote story or settings text, which is Windows-1252; the others
    // (a file error naming a path) are in the file system's encoding.
    if (dynamic_cast<const EStoryError*>(&error))
        return DecodeWindows1252(error.what());
    return QString::fromLocal8Bit(error.what());
}

void ShowDefaultError(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("QOR Editor"),
                    DefaultErrorText(ErrorMessage(error)), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages quote story text, tags ("<BODY>") and file names as they are.
    box.setTextFormat(Qt::PlainText);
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
