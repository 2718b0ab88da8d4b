// Search menu.
#include "core/StorySyntax.h"
#include "panels/SectionQuickList.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/InputDialog.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace qor {

void TMainForm::GoToLine1Click() {
    QTextDocument* const document = RTFEdit->document();
    QString value = QString::number(RTFEdit->textCursor().blockNumber() + 1);
    if (!AdvInputQuery(QStringLiteral("Go to Line"),
                       QStringLiteral("Line number (1-%1):").arg(document->blockCount()), value))
        return;
    bool isNumber = false;
    const int line = value.trimmed().toInt(&isNumber);
    // Blank text, letters or a number too large for an int leave the cursor where it was.
    if (!isNumber)
        return;
    // A number outside the story goes to its nearest end: in a story of 40 lines, 0 gives index 0
    // and 999 gives index 39, since blocks count from 0.
    const int index = std::clamp(line, 1, document->blockCount()) - 1;
    RTFEdit->setTextCursor(QTextCursor(document->findBlockByNumber(index)));
    RTFEdit->ensureCursorVisible();
    RTFEdit->setFocus();
}

void TMainForm::GoToSection1Click() {
    // The list is built afresh from the current text; the chosen index returns through
    // sectionChosen.
    SectionQuickList->ShowSections(MarkerLines(RTFEdit->Text()));
}

} // namespace qor
