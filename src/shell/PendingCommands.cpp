// Menu commands whose dialogs are not in the program yet. Each is removed from
// here when its dialog's file defines it.
#include "shell/MainForm.h"

namespace qor {

void TMainForm::DataTag1Click() {}
void TMainForm::FontTag1Click() {}
void TMainForm::TitleTag1Click() {}
void TMainForm::UserFontTag1Click() {}
void TMainForm::ControlsTag1Click() {}
void TMainForm::ConfigureEditor1Click() {}
void TMainForm::ViewSections1Click() {}

} // namespace qor
