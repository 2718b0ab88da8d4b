#pragma once
// The plain-text layout of the story control, with one change: a change that
// stays within one line is laid out and repainted as that line alone.
//
// Qt's plain-text layout takes the single-line path only when a change's range,
// counted as from + removed + added, ends inside the line. New layout formats
// always register their whole line as changed, which widens every such range past
// the line's end: without this class, typing in a coloured line would drop the
// layouts around it and repaint the whole view.
#include <QPlainTextDocumentLayout>

namespace qor {

class TStoryDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    int blockCount_ = -1; // the block count the base layout last saw
};

} // namespace qor
