#include "storycontrol/StoryDocumentLayout.h"

#include <QTextBlock>
#include <QTextDocument>

namespace qor {

QRectF TStoryDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    // QPlainTextEdit asks for a block's rectangle before it lays out, draws or
    // places the caret in it.
    if (prepare_)
        prepare_(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TStoryDocumentLayout::documentChanged(int from, int removed, int added) {
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    if (blocks == blockCount_) {
        // Within one line, its break included: the new text is all the layout
        // needs to look at.
        const QTextBlock block = doc->findBlock(from);
        if (block.isValid() && from + added <= block.position() + block.length()) {
            QPlainTextDocumentLayout::documentChanged(from, 0, 1);
            return;
        }
    }
    blockCount_ = blocks;
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}

} // namespace qor
