#include "shell/FontSubstitutes.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("QOR Editor"));
    qor::InstallFontSubstitutes();
    qor::TApplicationForms forms;
    qor::MainForm->show();
    return QApplication::exec();
}
