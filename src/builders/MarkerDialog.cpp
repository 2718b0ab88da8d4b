// Insert $$-Marker: asks for a description and inserts "$$" and it where the
// insert mode says. It leaves the colouring to the update mode.
#include "dialogs/InputDialog.h"
#include "shell/MainForm.h"
#include "shell/Windows1252.h"

namespace qor {

void TMainForm::InsertMarker1Click() {
    QString description = QStringLiteral("New Marker");
    if (!AdvInputQuery(QStringLiteral("New Marker"), QStringLiteral("Enter the Marker-Description"),
                       description))
        return;
    InsertText("$$" + EncodeWindows1252(description));
}

} // namespace qor
