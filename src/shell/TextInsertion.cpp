// Statement insertion for the builders, and the Info menu.
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/ManualFiles.h"
#include "shell/QtRichEdit.h"
#include "shell/SplashForm.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>

namespace qor {

void TMainForm::InsertText(const std::string& text) {
    const int count = RTFEdit->LineCount();
    int line = 0;
    if (InsertMode == TInsertMode::AtCaret) {
        // Statements are lines of their own: with the caret at the start of a line
        // they go before it, with the caret inside a line after it. A selection
        // is left as it is.
        const QTextCursor caret = RTFEdit->textCursor();
        const QTextBlock block = RTFEdit->document()->findBlock(caret.selectionStart());
        line = block.blockNumber();
        if (caret.selectionStart() > block.position())
            ++line;
        line = std::min(line, count);
    } else if (InsertMode == TInsertMode::AtTextEnd) {
        // In front of the last line, "<END>" in a well-formed story.
        if (count == 0)
            return;
        line = count - 1;
    } else {
        return;
    }
    // One line-list edit: one undo step, a change event, and the colours of the
    // other lines kept. A statement that ends in a break of its own (SELECT)
    // leaves an empty line after it.
    const int before = RTFEdit->LineCount();
    RTFEdit->InsertLine(line, text + "\r\n");
    if (InsertMode != TInsertMode::AtCaret)
        return;
    // The caret goes right after the statement, so the next one follows it.
    const int inserted = RTFEdit->LineCount() - before;
    const QTextBlock next = RTFEdit->document()->findBlockByNumber(line + inserted);
    QTextCursor after = RTFEdit->textCursor();
    if (next.isValid())
        after.setPosition(next.position());
    else
        after.movePosition(QTextCursor::End);
    RTFEdit->setTextCursor(after);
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

void TMainForm::Manual1Click() {
    const QString manual = ShippedDocument(QStringLiteral("QOR-Editor-Manual.html"));
    if (manual.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Manual"),
                             QStringLiteral("The manual QOR-Editor-Manual.html is not installed "
                                            "beside the program."));
        return;
    }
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
