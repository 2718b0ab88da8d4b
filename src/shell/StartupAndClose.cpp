// The one-time start-up step and the close request.
#include "core/Errors.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileName.h"
#include "shell/CrashRecovery.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/SplashForm.h"
#include "shell/StoryFileWatcher.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"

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
    box.setTextFormat(Qt::PlainText); // it may quote a path from the command line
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
    LoadEditorPreferences();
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
    // A value that does not convert ends the reading of the settings at its key,
    // which the error names; the story and the offer of lost work still follow.
    RunCommand([this] { LoadSettings(); });
    RTFEdit->SetBaseFont(PlainTextMode ? *PlainTextFont : EditorRTF->PlainFont);
    SetStoryModified(false);

    if (ParamStrings.size() == 1) {
        // The same way as File > Open: the UTF-8 offer, the name, the recent list.
        const QString story = ParamStrings.constFirst();
        try {
            OpenStory(QFile::encodeName(story).toStdString());
        } catch (const std::exception&) {
            ShowStartUpError(this, QStringLiteral("Cannot open File '%1'").arg(story));
        }
    }
    OfferRecovery();
}

void TMainForm::OfferRecovery() {
    // Copies of editors that still run are theirs; the others are offered one by
    // one until the user takes one. The rest wait for a later start.
    for (TLeftCopy& copy : Session.Recovery->LeftBehind()) {
        const QString story =
            copy.StoryPath().empty()
                ? QStringLiteral("a story without a name")
                : QStringLiteral("the story '%1'").arg(QFile::decodeName(copy.StoryPath().c_str()));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Recover"),
                        QStringLiteral("Unsaved work on %1 from an earlier run of the editor "
                                       "was found.\nDo you want to restore it?")
                            .arg(story),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        if (box.exec() != QMessageBox::Yes) {
            copy.Discard();
            continue;
        }
        RTFEdit->SetText(copy.Text());
        try {
            EditorRTF->ParseHeader();
        } catch (const std::exception&) {
            // Unsaved work need not be a whole story yet; the text is what matters.
        }
        if (!PlainTextMode)
            EditorRTF->Highlight();
        Session.CurrentFileName = copy.StoryPath();
        Session.FileNamed = !Session.CurrentFileName.empty();
        SetStoryModified(true);
        // Its file is watched from now on, as it is on disk now.
        fileWatcher_->Stop();
        if (Session.FileNamed)
            fileWatcher_->Watch(Session.CurrentFileName);
        // The work is this editor's now: once its own copy holds it, the old one goes.
        if (Session.Recovery->WriteIfModified())
            copy.Discard();
        return;
    }
}

void TMainForm::FormClose(TCloseAction& action) {
    action = TCloseAction::caFree;
    if (!Session.FileModified) {
        SaveEditorPreferences();
        return;
    }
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
    if (action != TCloseAction::caFree)
        return;
    // Settings that cannot be written keep the program open, the error shown. The
    // second time, the user may quit without them: a full disk must not trap the
    // editor, and the story has been dealt with above.
    action = TCloseAction::caNone;
    try {
        SaveSettings();
    } catch (const EFileError& error) {
        if (!settingsWriteFailed_) {
            settingsWriteFailed_ = true;
            throw;
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quit Editor"),
                        DefaultErrorText(ErrorMessage(error)) +
                            QStringLiteral("\nQuit without saving the settings?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
        action = TCloseAction::caFree;
        return;
    }
    SaveEditorPreferences();
    action = TCloseAction::caFree;
}

} // namespace qor
