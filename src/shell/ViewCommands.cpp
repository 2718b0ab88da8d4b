// View menu, and the preferences it and File > Recent keep between runs.
#include "core/Errors.h"
#include "panels/ViewOptions.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileName.h"
#include "shell/EditorGlobals.h"
#include "shell/EditorPreferences.h"
#include "shell/MainForm.h"
#include "shell/RecentFiles.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace qor {

namespace {

TEditorPreferences CurrentPreferences(const TMainForm& form) {
    TEditorPreferences now;
    now.View = form.ViewOptions().Settings();
    now.Window = PlacementOf(form);
    now.Recent = form.RecentFiles().Paths();
    return now;
}

} // namespace

void TMainForm::LineNumbers1Click() {
    viewOptions_->SetLineNumbers(LineNumbers1->isChecked());
}

void TMainForm::WordWrap1Click() {
    viewOptions_->SetWordWrap(WordWrap1->isChecked());
}

void TMainForm::ZoomIn1Click() {
    viewOptions_->ZoomIn();
}

void TMainForm::ZoomOut1Click() {
    viewOptions_->ZoomOut();
}

void TMainForm::ResetZoom1Click() {
    viewOptions_->ResetZoom();
}

void TMainForm::LoadEditorPreferences() {
    // Read before the settings file proper is opened, so that the window shows in
    // its place at once; a missing file reads as the defaults.
    const TIniFile ini(SettingsFileName);
    const TEditorPreferences read = ReadEditorPreferences(ini);
    ApplyPlacement(*this, read.Window);
    viewOptions_->Apply(read.View);
    LineNumbers1->setChecked(viewOptions_->Settings().LineNumbers);
    WordWrap1->setChecked(viewOptions_->Settings().WordWrap);
    recentFiles_->SetPaths(read.Recent);
    startPreferences_ = std::make_unique<TEditorPreferences>(CurrentPreferences(*this));
}

void TMainForm::SaveEditorPreferences() {
    if (!settingsWritable_ || !SettingsFile || !startPreferences_)
        return;
    const TEditorPreferences now = CurrentPreferences(*this);
    try {
        WriteEditorPreferences(*SettingsFile, now, *startPreferences_);
        *startPreferences_ = now;
    } catch (const EFileError&) {
        // These are conveniences: a settings file that cannot take them must not
        // keep the editor from closing. They are tried again at the next close.
    }
}

} // namespace qor
