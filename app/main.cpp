#include "cli/CommandLine.h"
#include "shell/ApplicationSetup.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QFile>

#include <iostream>

int main(int argc, char** argv) {
    // Checking, listing and exporting stories need no window and end here.
    if (const std::optional<int> status = qor::RunCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    // Read before the toolkit takes its own options out of argv.
    const std::vector<std::string> stories = qor::EditorStories(argc, argv);

    QApplication app(argc, argv);
    qor::SetUpApplication(app);
    qor::TApplicationForms forms;
    // The start-up step opens the story from here; the "--" that lets a story's
    // name start with "-" is no story of its own.
    qor::MainForm->ParamStrings.clear();
    for (const std::string& story : stories)
        qor::MainForm->ParamStrings.append(QFile::decodeName(QByteArray::fromStdString(story)));
    qor::MainForm->show();
    return QApplication::exec();
}
