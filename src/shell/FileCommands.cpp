// File menu: New, Open, Save, Save to, Quit.
#include "core/FileIO.h"
#include "core/StoryEncoding.h"
#include "shell/CrashRecovery.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
void SaveClearingModified(const std::string& path) {
    const bool wasModified = FileModified;
    FileModified = false;
    try {
        EditorRTF->SaveToFile(path);
    } catch (...) {
        FileModified = wasModified;
        throw;
    }
}

} // namespace

void TMainForm::New1Click() {
    const auto answer = QMessageBox::question(this, QStringLiteral("Confirm"),
                                              QStringLiteral("Are you sure to delete all?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        EditorRTF->NewDocument();
        // A new story is not the old file: the next Save asks for a name rather
        // than overwrite that file with an empty story.
        CurrentFileName.clear();
        FileNamed = false;
        recovery_->Discard();
    }
}

void TMainForm::Open1Click() {
    OfferToSaveBeforeOpening();
    std::string path;
    if (!ChooseFile(OpenDialog1, path))
        return;
    OpenStory(path);
}

void TMainForm::OpenDroppedFile(const std::string& path) {
    OfferToSaveBeforeOpening();
    OpenStory(path);
}

void TMainForm::OfferToSaveBeforeOpening() {
    if (!FileModified)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Open File"),
                    QStringLiteral("Current file unsaved! Save?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes)
        return;
    bool haveName = true;
    if (!FileNamed) {
        std::string path;
        haveName = ChooseFile(SaveDialog1, path);
        if (haveName)
            CurrentFileName = path;
    }
    if (haveName) {
        EditorRTF->SaveToFile(CurrentFileName);
        RememberRecent(CurrentFileName);
    }
}

void TMainForm::OpenStory(const std::string& path) {
    CurrentFileName = path;
    FileNamed = true;
    FileModified = false;
    const std::string bytes = ReadFileBytes(CurrentFileName);
    if (LooksLikeUtf8(bytes)) {
        const std::optional<TWindows1252Conversion> converted = Utf8ToWindows1252(bytes);
        if (converted && OfferUtf8Conversion(QFile::decodeName(path.c_str()), *converted)) {
            EditorRTF->LoadFromText(converted->Bytes);
            FileModified = true; // the text is no longer what the file holds
            RememberRecent(path);
            return;
        }
    }
    EditorRTF->LoadFromText(bytes);
    RememberRecent(path);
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
    return box.exec() == QMessageBox::Yes;
}

void TMainForm::Save1Click() {
    SaveStory();
}

bool TMainForm::SaveStory() {
    if (!FileNamed)
        return SaveStoryAs();
    SaveClearingModified(CurrentFileName);
    RememberRecent(CurrentFileName);
    recovery_->Discard();
    return true;
}

void TMainForm::Saveto1Click() {
    SaveStoryAs();
}

bool TMainForm::SaveStoryAs() {
    std::string path;
    if (!ChooseFile(SaveDialog1, path))
        return false;
    CurrentFileName = path;
    SaveClearingModified(CurrentFileName);
    FileNamed = true;
    RememberRecent(CurrentFileName);
    recovery_->Discard();
    return true;
}

void TMainForm::Quit1Click() {
    close();
}

} // namespace qor
