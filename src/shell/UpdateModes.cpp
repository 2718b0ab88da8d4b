// When the story is recoloured on its own, and the modified flag.
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"

#include <QAction>

namespace qor {

namespace {
constexpr std::uint16_t VK_RETURN = 13;
}

void TMainForm::RTFEditKeyUp(std::uint16_t& key) {
    if (!(UpdateMode == TUpdateMode::KeyUp ||
          (UpdateMode == TUpdateMode::EnterKey && key == VK_RETURN)))
        return;
    if (PlainTextMode)
        return;
    EditorRTF->HighlightEdits();
}

void TMainForm::RTFEditChange() {
    if (UpdateMode == TUpdateMode::Change && !PlainTextMode)
        EditorRTF->HighlightEdits();
    FileModified = true;
}

void TMainForm::UpdateView1Click() {
    if (PlainTextMode)
        return;
    EditorRTF->Highlight();
}

void TMainForm::RePrecache1Click() {
    EditorRTF->Precache();
}

} // namespace qor
