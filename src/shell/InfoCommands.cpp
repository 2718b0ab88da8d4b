// Info menu: program information, the legal notice, the about box and the manual.
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/ManualFiles.h"
#include "shell/SplashForm.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace qor {

namespace {

// Both notices show under the caption "Programinfo".
void ShowProgramNotice(QWidget* parent, const QString& text) {
    // Without a set format, Qt decides by the text's look whether it is rich text. Both notices
    // hold no tags, so their "\n" stay line breaks; a notice with tags would lose them.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Programinfo"), text, QMessageBox::Ok,
                    parent);
    // The box lives on the stack, so it has to run to its end here; a mere show() would destroy it
    // on return.
    box.exec();
}

} // namespace

void TMainForm::Programinfo1Click() {
    ShowProgramNotice(this,
                      QStringLiteral("QOR Editor V1.0\n"
                                     "by the QOR Editor team (QOR Editor project)\n"
                                     "\n"
                                     "This program uses the QOR Technology (V4.0) and allowes "
                                     "\"what-you-see-is-what-you-get\"-Editing\n"
                                     "and the results can be loaded in a public QOR-Viewer!"));
}

void TMainForm::Legalnotice1Click() {
    ShowProgramNotice(this,
                      QStringLiteral("QOR Editor V1.0\n"
                                     "Copyright by the QOR Editor team. All rights reserved.\n"
                                     "\n"
                                     "This program is provided as it is, without any warranty.\n"
                                     "Stories you write with it belong to you.\n"
                                     "Please read the file Licence.txt for the licence terms."));
}

void TMainForm::AboutQOR1Click() {
    // Runs the one splash form made at program start, again on each call. TApplicationForms sets
    // the pointer right after the main window and clears it at the end, so the command needs that
    // object alive.
    SplashForm->exec();
}

void TMainForm::Manual1Click() {
    const QString manual = ShippedDocument(QStringLiteral("QOR-Editor-Manual.html"));
    // An empty path is how a manual that was not found arrives here.
    if (manual.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Manual"),
                             QStringLiteral("The manual QOR-Editor-Manual.html is not installed "
                                            "beside the program."));
        return;
    }
    // fromLocalFile escapes what a URL would misread, so a folder named "C#" is not cut off at the
    // "#". False means that the system did not take the request.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        // The path is shown as it is, whatever characters its folders hold.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Manual"),
                        QStringLiteral("No browser could open the manual %1.").arg(manual),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

} // namespace qor
