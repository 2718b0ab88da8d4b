// Statement insertion for the builders, and the Info menu.
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"
#include "shell/SplashForm.h"

#include <QMessageBox>

namespace qor {

void TMainForm::InsertText(const std::string& text) {
    if (InsertMode == 0) {
        // The statement lands one character left of the caret (at the very start
        // for a caret at 0 or 1), and the whole text is put back without colours.
        std::string whole = RTFEdit->Text();
        const std::size_t caret = RTFEdit->SelStart();
        const std::size_t at = std::min(caret == 0 ? 0 : caret - 1, whole.size());
        whole.insert(at, text);
        RTFEdit->SetText(whole);
    } else if (InsertMode == 1) {
        // The statement and a line break go in front of the last line; a statement
        // that ends in a break of its own (SELECT) leaves an empty line after it.
        const int count = RTFEdit->LineCount();
        if (count > 0)
            RTFEdit->InsertLine(count - 1, text + "\r\n");
    }
}

void TMainForm::Programinfo1Click() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Programinfo"),
                    QStringLiteral("QOR Editor V1.0\n"
                                   "by the QOR Editor team (QOR Editor project)\n"
                                   "\n"
                                   "This program uses the QOR Technology (V4.0) and allowes "
                                   "\"what-you-see-is-what-you-get\"-Editing\n"
                                   "and the results can be loaded in a public QOR-Viewer!"),
                    QMessageBox::Ok, this);
    box.exec();
}

void TMainForm::Legalnotice1Click() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Programinfo"),
                    QStringLiteral("QOR Editor V1.0\n"
                                   "Copyright by the QOR Editor team. All rights reserved.\n"
                                   "\n"
                                   "This program is provided as it is, without any warranty.\n"
                                   "Stories you write with it belong to you.\n"
                                   "Please read the file Licence.txt for the licence terms."),
                    QMessageBox::Ok, this);
    box.exec();
}

void TMainForm::AboutQOR1Click() {
    SplashForm->exec();
}

} // namespace qor
