#include "cli/CommandLine.h"
#include "shell/FontSubstitutes.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    // Checking, listing and exporting stories need no window and end here.
    if (const std::optional<int> status = qor::RunCommandLine(argc, argv, std::cout, std::cerr))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("QOR Editor"));
    qor::InstallFontSubstitutes();
    qor::TApplicationForms forms;
    qor::MainForm->show();
    return QApplication::exec();
}
