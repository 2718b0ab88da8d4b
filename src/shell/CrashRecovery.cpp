#include "shell/CrashRecovery.h"

#include "core/Errors.h"
#include "core/FileIO.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

namespace {
QString RecoveryPath() {
    return QString::fromStdString(RecoveryFileName);
}
} // namespace

TCrashRecovery::TCrashRecovery(std::function<std::string()> text, std::function<bool()> modified,
                               int intervalMs, QObject* parent)
    : QObject(parent), text_(std::move(text)), modified_(std::move(modified)) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TCrashRecovery::WriteIfModified);
    timer_.start();
}

void TCrashRecovery::WriteIfModified() {
    if (!modified_())
        return;
    try {
        WriteFileAtomically(RecoveryFileName, text_());
    } catch (const EFileError&) {
        // A folder we cannot write to: there is simply no copy.
    }
}

void TCrashRecovery::Discard() {
    QFile::remove(RecoveryPath());
}

bool TCrashRecovery::Exists() const {
    return QFileInfo(RecoveryPath()).isFile();
}

std::string TCrashRecovery::Read() const {
    return ReadFileBytes(RecoveryFileName);
}

} // namespace qor
