// Another writer of the story's file: what the editor does when the file on disk
// is no longer the one the story was loaded from or saved to.
#include "core/Errors.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "shell/StoryFileWatcher.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace qor {

void TMainForm::CheckStoryOnDisk() {
    // A reload or a question in the middle of a command (or of its dialog) would
    // pull the story from under it: the check waits until the command has ended.
    if (commandDepth_ > 0 || checkingDisk_ || QApplication::activeModalWidget()) {
        diskCheckPending_ = true;
        return;
    }
    diskCheckPending_ = false;
    checkingDisk_ = true;
    RunFormCommand([this] { ResolveDiskChange(); });
    checkingDisk_ = false;
}

void TMainForm::ResolveDiskChange() {
    if (!Session.FileNamed || fileWatcher_->Path() != Session.CurrentFileName)
        return;
    const QString name = QFileInfo(QFile::decodeName(Session.CurrentFileName.c_str())).fileName();
    switch (fileWatcher_->CheckUnreported()) {
    case TDiskState::Unchanged:
        return;
    case TDiskState::Deleted:
        // The text is all that is left of the story: it stays, unsaved.
        fileWatcher_->Report();
        SetStoryModified(true);
        statusBar()->showMessage(
            QStringLiteral("\"%1\" was deleted on disk; Save writes it again.").arg(name));
        return;
    case TDiskState::Changed:
        break;
    }
    fileWatcher_->Report();
    if (!Session.FileModified) {
        ReloadKeepingCaretLine();
        statusBar()->showMessage(
            QStringLiteral("\"%1\" was changed on disk and has been reloaded.").arg(name));
        return;
    }
    switch (AskAboutDiskChange()) {
    case TDiskAnswer::Reload:
        ReloadKeepingCaretLine();
        break;
    case TDiskAnswer::Overwrite:
        fileWatcher_->Watch(Session.CurrentFileName); // the user's text is to win
        SaveStory();
        break;
    case TDiskAnswer::SaveElsewhere:
        SaveStoryAs();
        break;
    case TDiskAnswer::Cancel:
        break; // asked again before the story is saved over it
    }
}

bool TMainForm::MaySaveOverDisk(bool& savedElsewhere) {
    savedElsewhere = false;
    if (fileWatcher_->Path() != Session.CurrentFileName ||
        fileWatcher_->Check() != TDiskState::Changed)
        return true;        // unchanged, or deleted: the save writes it again
    fileWatcher_->Report(); // asked here: the watch need not ask again
    switch (AskAboutDiskChange()) {
    case TDiskAnswer::Overwrite:
        return true;
    case TDiskAnswer::SaveElsewhere:
        savedElsewhere = SaveStoryAs();
        return false;
    case TDiskAnswer::Reload:
        ReloadKeepingCaretLine();
        return false;
    case TDiskAnswer::Cancel:
        return false;
    }
    return false;
}

TMainForm::TDiskAnswer TMainForm::AskAboutDiskChange() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("File Changed"),
                    QStringLiteral("\"%1\" was changed on disk by another program.\n"
                                   "Reload it and lose your changes, overwrite it with your "
                                   "text, or save your text under another name?")
                        .arg(QFile::decodeName(Session.CurrentFileName.c_str())),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(QStringLiteral("Save &to..."), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == reload)
        return TDiskAnswer::Reload;
    if (box.clickedButton() == overwrite)
        return TDiskAnswer::Overwrite;
    if (box.clickedButton() == elsewhere)
        return TDiskAnswer::SaveElsewhere;
    return TDiskAnswer::Cancel;
}

void TMainForm::ReloadKeepingCaretLine() {
    const int line = RTFEdit->textCursor().blockNumber();
    const std::string path = Session.CurrentFileName;
    OpenStory(path, TOpenKind::Reload);
    QTextDocument* document = RTFEdit->document();
    const QTextBlock block =
        document->findBlockByNumber(std::clamp(line, 0, document->blockCount() - 1));
    QTextCursor caret = RTFEdit->textCursor();
    caret.setPosition(block.position());
    RTFEdit->setTextCursor(caret);
    RTFEdit->ensureCursorVisible();
}

} // namespace qor
