// Search menu: find and replace through the bar under the story.
#include "panels/FindBar.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QLineEdit>
#include <QStatusBar>

namespace qor {

void TMainForm::CreateFindBar() {
    FindBar1 = new TFindBar(RTFEdit, this);
    PlaceBelowCentralWidget(*this, FindBar1);
    // Moved into the bar's column, the story came last in the focus chain; it
    // still takes the keys when the window first shows.
    RTFEdit->setFocus();
    connect(FindBar1, &TFindBar::charactersRefused, this, &TMainForm::ShowRefusedCharacters);
    connect(FindBar1, &TFindBar::textReplaced, this, [this](int count) {
        RunFormCommand([this, count] {
            // Replacing is a command of its own, like inserting a statement: the
            // text is coloured unless colouring waits for Update View.
            if (!PlainTextMode && UpdateMode != TUpdateMode::Manual)
                EditorRTF->HighlightEdits();
            statusBar()->showMessage(count == 1 ? QStringLiteral("Replaced 1 match.")
                                                : QStringLiteral("Replaced %1 matches.").arg(count),
                                     15000);
        });
    });
}

void TMainForm::Find1Click() {
    FindBar1->ShowFind();
}

void TMainForm::Replace1Click() {
    FindBar1->ShowReplace();
}

void TMainForm::FindNext1Click() {
    if (FindBar1->FindEdit->text().isEmpty())
        FindBar1->ShowFind();
    else
        FindBar1->FindNext();
}

void TMainForm::FindPrevious1Click() {
    if (FindBar1->FindEdit->text().isEmpty())
        FindBar1->ShowFind();
    else
        FindBar1->FindPrevious();
}

} // namespace qor
