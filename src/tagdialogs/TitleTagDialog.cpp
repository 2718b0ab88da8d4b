/*
 * Alternates between the input dialog and the header check until a title passes or the user
 * cancels; the caller's string is written only after a pass.
 */
#include "tagdialogs/TitleTagDialog.h"
#include "tagdialogs/HeaderFieldChecks.h"

#include "widgets/InputDialog.h"
#include "widgets/Windows1252.h"

#include <QMessageBox>

namespace qor {

bool EditTitleTag(std::string& title, QWidget* parent) {
    const QString caption = QStringLiteral("New QOR-Title");
    // The loop edits this decoded copy, so a refused title survives into the next round.
    QString typed = DecodeWindows1252(title);
    for (;;) {
        if (!AdvInputQuery(caption, QStringLiteral("Enter a new Title for the QOR-File"), typed))
            return false;
        const QString problem = HeaderLineProblem(QStringLiteral("The title"), typed);
        if (problem.isEmpty())
            break;
        // The problem quotes what was typed: shown as written, never as markup.
        QMessageBox box(QMessageBox::Warning, caption, problem, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    title = EncodeWindows1252(typed);
    return true;
}

} // namespace qor
