// The QOR menu's statement commands: each gathers what its dialog needs from the
// story, lets the dialog compose the text and inserts it where InsertMode says.
#include "builders/ImageForm.h"
#include "builders/MarkerDialog.h"
#include "builders/SelectForm.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"

namespace qor {

void TMainForm::InsertSELECT1Click() {
    const std::optional<std::string> statement =
        ComposeSelect(*SelectForm, EditorRTF->GetMarkers());
    if (!statement)
        return;
    InsertText(*statement);
    EditorRTF->Highlight();
}

void TMainForm::InsertIMAGE1Click() {
    const std::string storyFolder =
        Session.FileNamed ? StoryFolderOf(Session.CurrentFileName) : std::string();
    const std::optional<std::string> statement = ComposeImage(*ImageForm, storyFolder);
    if (!statement)
        return;
    InsertText(*statement);
    EditorRTF->Highlight();
}

// The marker takes its colour at the next colouring run the update mode makes.
void TMainForm::InsertMarker1Click() {
    const std::optional<std::string> marker = ComposeMarker();
    if (marker)
        InsertText(*marker);
}

} // namespace qor
