// Statement insertion: the one way the builders put text into the story.
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace qor {

void TMainForm::InsertText(const std::string& text) {
    const int count = RTFEdit->LineCount();
    int line = 0;
    if (InsertMode == TInsertMode::AtCaret) {
        // Statements are lines of their own: with the caret at the start of a line
        // they go before it, with the caret inside a line after it. A selection
        // is left as it is.
        const QTextCursor caret = RTFEdit->textCursor();
        const QTextBlock block = RTFEdit->document()->findBlock(caret.selectionStart());
        line = block.blockNumber();
        if (caret.selectionStart() > block.position())
            ++line;
        line = std::min(line, count);
    } else if (InsertMode == TInsertMode::AtTextEnd) {
        // In front of the last line, "<END>" in a well-formed story.
        if (count == 0)
            return;
        line = count - 1;
    } else {
        return;
    }
    // One line-list edit: one undo step, a change event, and the colours of the
    // other lines kept. A statement that ends in a break of its own (SELECT)
    // leaves an empty line after it.
    const int before = RTFEdit->LineCount();
    RTFEdit->InsertLine(line, text + "\r\n");
    if (InsertMode != TInsertMode::AtCaret)
        return;
    // The caret goes right after the statement, so the next one follows it.
    const int inserted = RTFEdit->LineCount() - before;
    const QTextBlock next = RTFEdit->document()->findBlockByNumber(line + inserted);
    QTextCursor after = RTFEdit->textCursor();
    if (next.isValid())
        after.setPosition(next.position());
    else
        after.movePosition(QTextCursor::End);
    RTFEdit->setTextCursor(after);
}

} // namespace qor
