// Config > Title-Tag: the story's title through the input dialog. Unlike the other
// header commands it does not recolour; the update mode's next run does.
#include "core/QOREditorRTF.h"
#include "dialogs/InputDialog.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "shell/Windows1252.h"

#include <QPixmap> // EditorGlobals.h owns a QPixmap

namespace qor {

void TMainForm::TitleTag1Click() {
    QString title = DecodeWindows1252(EditorRTF->Title);
    if (!AdvInputQuery(QStringLiteral("New QOR-Title"),
                       QStringLiteral("Enter a new Title for the QOR-File"), title))
        return;
    EditorRTF->Title = EncodeWindows1252(title);
    EditorRTF->WriteHeader();
    FileModified = true;
}

} // namespace qor
