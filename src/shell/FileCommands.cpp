// File menu: New, Open, Recent, Save, Save to, Quit; the question before a command
// replaces the story, and the one way a story file is opened.
#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/StoryEncoding.h"
#include "shell/CrashRecovery.h"
#include "shell/EditorGlobals.h"
#include "shell/EditorPreferences.h"
#include "shell/MainForm.h"
#include "shell/RecentFiles.h"
#include "shell/StoryFileWatcher.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextDocument>

namespace qor {

namespace {

// Runs a file dialog; on OK gives the chosen path and keeps it as the dialog's
// starting point for next time.
bool ChooseFile(QFileDialog* dialog, std::string& path) {
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog->selectedFiles().constFirst();
    dialog->selectFile(chosen);
    path = QFile::encodeName(chosen).toStdString();
    return true;
}

// Saves with FileModified cleared first, as the commands do; a save that fails
// puts the flag back, so the story still counts as unsaved.
void SaveClearingModified(TStorySession& session, const std::string& path) {
    const bool wasModified = session.FileModified;
    session.FileModified = false;
    try {
        EditorRTF->SaveToFile(path);
    } catch (...) {
        session.FileModified = wasModified;
        throw;
    }
}

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// What saving will change in a file as it was opened: stories have CR LF after
// every line and no byte-order mark. Empty when nothing.
QString ChangesOnSaving(const std::string& file, const std::string& loaded, bool converted) {
    bool lf = false, cr = false;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i] == '\n' && (i == 0 || loaded[i - 1] != '\r'))
            lf = true;
        if (loaded[i] == '\r' && (i + 1 == loaded.size() || loaded[i + 1] != '\n'))
            cr = true;
    }
    QStringList changes;
    if (lf)
        changes << QStringLiteral("LF line ends will be saved as CR LF.");
    if (cr)
        changes << QStringLiteral("CR line ends will be saved as CR LF.");
    if (converted && file.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0)
        changes << QStringLiteral("The UTF-8 byte-order mark will not be saved.");
    if (!loaded.empty() && loaded.back() != '\n' && loaded.back() != '\r')
        changes << QStringLiteral("A line end will be added after the last line.");
    return changes.join(u' ');
}

} // namespace

void TMainForm::SetStoryModified(bool modified) {
    // Qt keeps the saved point of the undo history through setModified(false);
    // setModified(true) afterwards drops it, so no Undo reaches "unmodified".
    QTextDocument* document = RTFEdit->document();
    document->setModified(false);
    if (modified)
        document->setModified(true);
    Session.FileModified = modified;
}

bool TMainForm::ConfirmReplacingStory(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon) {
    if (!Session.FileModified)
        return true;
    QMessageBox box(icon, caption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveStory();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TMainForm::ForgetReplacedStory() {
    Session.Recovery->Discard();
    fileWatcher_->Stop();
}

void TMainForm::New1Click() {
    if (!ConfirmReplacingStory(QStringLiteral("Confirm"),
                               QStringLiteral("Are you sure to delete all?"),
                               QMessageBox::Question))
        return;
    EditorRTF->NewDocument();
    // A new story is not the old file: the next Save asks for a name rather
    // than overwrite that file with an empty story.
    Session.CurrentFileName.clear();
    Session.FileNamed = false;
    SetStoryModified(false); // nothing in it to lose yet
    ForgetReplacedStory();
}

void TMainForm::Open1Click() {
    if (!ConfirmReplacingStory(QStringLiteral("Open File"),
                               QStringLiteral("Current file unsaved! Save?"), QMessageBox::Warning))
        return;
    std::string path;
    if (!ChooseFile(OpenDialog1, path))
        return;
    OpenStory(path);
}

void TMainForm::OpenDroppedFile(const std::string& path) {
    if (!ConfirmReplacingStory(QStringLiteral("Open File"),
                               QStringLiteral("Current file unsaved! Save?"), QMessageBox::Warning))
        return;
    OpenStory(path);
}

void TMainForm::OpenStory(const std::string& path, TOpenKind kind) {
    // The identity before the read: a writer that comes between is noticed later.
    const TFileIdentity identity = TFileIdentity::Of(path);
    const std::string file = ReadFileBytes(path); // a failure changes nothing
    std::string bytes = file;
    bool converted = false;
    if (LooksLikeUtf8(file)) {
        std::optional<TWindows1252Conversion> conversion = Utf8ToWindows1252(file);
        if (conversion && OfferUtf8Conversion(QFile::decodeName(path.c_str()), *conversion)) {
            bytes = std::move(conversion->Bytes);
            converted = true;
        }
    }

    ForgetReplacedStory();
    try {
        EditorRTF->LoadFromText(bytes);
    } catch (const EStoryError& error) {
        // The lines are shown as the file holds them, under no name, so that no
        // Save writes them over the file that could not be read as a story.
        Session.CurrentFileName.clear();
        Session.FileNamed = false;
        SetStoryModified(converted);
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Open File"),
            QStringLiteral("The header of \"%1\" cannot be read: %2\n"
                           "The text is shown unnamed and unchanged; "
                           "Save asks for a name.")
                .arg(QFile::decodeName(path.c_str()), DefaultErrorText(ErrorMessage(error))),
            QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    Session.CurrentFileName = path;
    Session.FileNamed = true;
    // Anything that saving would write differently (the header rewritten, line
    // ends, a conversion) leaves the story modified.
    SetStoryModified(RTFEdit->Text() != file);
    fileWatcher_->Watch(path, identity);
    // A save of this story that was killed may have left its temporary copy behind.
    RemoveStaleTemporaryFiles(path);
    if (kind == TOpenKind::Open)
        RememberRecent(path);
    const QString changes = ChangesOnSaving(file, bytes, converted);
    if (!changes.isEmpty())
        statusBar()->showMessage(changes);
}

bool TMainForm::OfferUtf8Conversion(const QString& path, const TWindows1252Conversion& conversion) {
    QString text = QStringLiteral("\"%1\" looks like UTF-8 text, but stories are "
                                  "Windows-1252 text.\nConvert it to Windows-1252?")
                       .arg(QFileInfo(path).fileName());
    if (!conversion.Unstorable.empty()) {
        QStringList characters;
        for (const std::string& character : conversion.Unstorable)
            characters << QString::fromUtf8(character.data(),
                                            static_cast<qsizetype>(character.size()));
        text += QStringLiteral("\nWindows-1252 has no %1: each becomes \"?\".")
                    .arg(characters.join(QStringLiteral(" ")));
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Open File"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void TMainForm::Save1Click() {
    SaveStory();
}

bool TMainForm::SaveStory() {
    if (!Session.FileNamed)
        return SaveStoryAs();
    bool savedElsewhere = false;
    if (!MaySaveOverDisk(savedElsewhere))
        return savedElsewhere;
    SaveClearingModified(Session, Session.CurrentFileName);
    SetStoryModified(false);
    RememberRecent(Session.CurrentFileName);
    Session.Recovery->Discard();
    fileWatcher_->Watch(Session.CurrentFileName);
    return true;
}

void TMainForm::Saveto1Click() {
    SaveStoryAs();
}

bool TMainForm::SaveStoryAs() {
    std::string path;
    if (!ChooseFile(SaveDialog1, path))
        return false;
    Session.CurrentFileName = path;
    SaveClearingModified(Session, Session.CurrentFileName);
    Session.FileNamed = true;
    SetStoryModified(false);
    RememberRecent(Session.CurrentFileName);
    Session.Recovery->Discard();
    fileWatcher_->Watch(Session.CurrentFileName);
    return true;
}

void TMainForm::Quit1Click() {
    close();
}

void TMainForm::OpenRecentFile(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    // Only a story that is gone leaves the list; any other file that cannot be
    // opened (a folder, a device, no permission) is refused by the open itself.
    if (!QFileInfo::exists(name)) {
        recentFiles_->Remove(path);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Open File"),
                        QStringLiteral("The story '%1' no longer exists.\n"
                                       "It has been taken off the list of recent stories.")
                            .arg(name),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    if (!ConfirmReplacingStory(QStringLiteral("Open File"),
                               QStringLiteral("Current file unsaved! Save?"), QMessageBox::Warning))
        return;
    OpenStory(path);
}

void TMainForm::RememberRecent(const std::string& path) {
    // A path the settings file cannot hold would be lost at the next start anyway.
    if (StoredPath(AbsoluteStoryPath(path)))
        recentFiles_->Add(path);
}

} // namespace qor
