/*
 * Gives an existing QApplication its name, then installs the font substitutes.
 */
#include "shell/ApplicationSetup.h"

#include "widgets/FontSubstitutes.h"

#include <QApplication>

namespace qor {

void SetUpApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("QOR Editor"));
    InstallFontSubstitutes();
}

} // namespace qor
