#include "shell/ApplicationSetup.h"

#include "shell/FontSubstitutes.h"

#include <QApplication>

namespace qor {

void SetUpApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("QOR Editor"));
    InstallFontSubstitutes();
}

} // namespace qor
