/*
 * Looks in two folders relative to the executable, not the working directory; the first match
 * wins.
 */
#include "shell/ManualFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qor {

QString ShippedDocument(const QString& name) {
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& folder : {QStringLiteral("../doc"), QStringLiteral("../share/doc/qor-editor")}) {
        const QFileInfo file(program.filePath(folder + u'/' + name));
        // A folder of that name is passed over.
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

} // namespace qor
