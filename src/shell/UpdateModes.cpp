// When the story is recoloured on its own, and the modified flag.
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QAction>
#include <QTextDocument>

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
    // Modified unless the edit went back to the saved text (Undo, Redo): the undo
    // history knows. Qt may settle that only after this event; its
    // modificationChanged signal then sets the flag (MainForm.cpp).
    Session.FileModified = RTFEdit->document()->isModified();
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
