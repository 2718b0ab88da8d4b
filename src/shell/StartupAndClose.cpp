// The one-time start-up step and the close request.
#include "core/Errors.h"
#include "shell/CrashRecovery.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/IniFile.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"
#include "shell/SettingsFileName.h"
#include "shell/SplashForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

namespace qor {

namespace {

void ShowStartUpError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("StartUp Error"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

} // namespace

void TMainForm::Timer1Timer() {
    if (!FirstRun)
        return;
    Timer1->stop();
    FirstRun = false;

    hide();
    SplashForm->hide();
    if (SplashPicture)
        SplashForm->Image1->setPixmap(*SplashPicture);
    SplashForm->exec();
    show();

    if (!QFileInfo::exists(QString::fromStdString(SettingsFileName))) {
        ShowStartUpError(this, QStringLiteral("INI-File cannot be found!\n"
                                              "Generating new default INI..."));
        try {
            WriteDefaultSettings();
        } catch (const EFileError& error) {
            // A folder we may not write to: run on the defaults, and say so once.
            settingsWritable_ = false;
            ShowStartUpError(this, QStringLiteral("%1\nThe editor runs with default settings "
                                                  "and will not save them.")
                                       .arg(QString::fromLocal8Bit(error.what())));
        }
    }
    SettingsFile = std::make_unique<TIniFile>(SettingsFileName);
    LoadSettings();
    RTFEdit->SetBaseFont(PlainTextMode ? *PlainTextFont : EditorRTF->PlainFont);
    FileModified = false;

    if (ParamStrings.size() == 1) {
        const QString story = ParamStrings.constFirst();
        try {
            EditorRTF->LoadFromFile(QFile::encodeName(story).toStdString());
        } catch (const std::exception&) {
            ShowStartUpError(this, QStringLiteral("Cannot open File '%1'").arg(story));
        }
    }
    OfferRecovery();
}

void TMainForm::OfferRecovery() {
    if (!recovery_->Exists())
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Recover"),
                    QStringLiteral("Unsaved work from an earlier run of the editor was found.\n"
                                   "Do you want to restore it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes) {
        recovery_->Discard();
        return;
    }
    RTFEdit->SetText(recovery_->Read());
    try {
        EditorRTF->ParseHeader();
    } catch (const std::exception&) {
        // Unsaved work need not be a whole story yet; the text is what matters.
    }
    if (!PlainTextMode)
        EditorRTF->Highlight();
    CurrentFileName.clear();
    FileNamed = false;
    FileModified = true;
}

void TMainForm::FormClose(TCloseAction& action) {
    action = TCloseAction::caFree;
    if (!FileModified)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quit Editor"),
                    QStringLiteral("Current file unsaved! Save before quit?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        // A story that was not saved (its name dialog was cancelled) keeps the
        // program open; a failed save raises and keeps it open too.
        action = TCloseAction::caNone;
        if (SaveStory())
            action = TCloseAction::caFree;
    } else if (answer != QMessageBox::No) {
        action = TCloseAction::caNone;
    }
    if (action == TCloseAction::caFree)
        SaveSettings();
}

} // namespace qor
