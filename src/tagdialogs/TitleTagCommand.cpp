// Config > Title-Tag: the story's title through the input dialog. Unlike the other
// header commands it does not recolour; the update mode's next run does.
#include "core/QOREditorRTF.h"
#include "dialogs/InputDialog.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "shell/Windows1252.h"
#include "tagdialogs/HeaderFieldChecks.h"

#include <QMessageBox>
#include <QPixmap> // EditorGlobals.h owns a QPixmap

namespace qor {

void TMainForm::TitleTag1Click() {
    // The input starts from the title as it stands in the text, edited by hand or not.
    EditorRTF->ReadHeaderForEditing();
    const QString caption = QStringLiteral("New QOR-Title");
    QString title = DecodeWindows1252(EditorRTF->Title);
    // A title the header cannot hold is reported, and the input opens again with it.
    for (;;) {
        if (!AdvInputQuery(caption, QStringLiteral("Enter a new Title for the QOR-File"), title))
            return;
        const QString problem = HeaderLineProblem(QStringLiteral("The title"), title);
        if (problem.isEmpty())
            break;
        QMessageBox::warning(this, caption, problem);
    }
    EditorRTF->Title = EncodeWindows1252(title);
    EditorRTF->WriteHeader();
    FileModified = true;
}

} // namespace qor
