#pragma once
// The plain-text layout of the story control, with one change: a change that
// stays within one line is laid out and repainted as that line alone.
//
// Qt's plain-text layout takes the single-line path only when a change's range,
// counted as from + removed + added, ends inside the line. New layout formats
// always register their whole line as changed, which widens every such range past
// the line's end: without this class, typing in a coloured line would drop the
// layouts around it and repaint the whole view.
//
// Before a block is measured or drawn, a preparer may give it its layout formats,
// so that only the blocks on screen need any.
#include <QPlainTextDocumentLayout>

#include <functional>

namespace qor {

class TStoryDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    using TBlockPreparer = std::function<void(const QTextBlock&)>;
    void SetBlockPreparer(TBlockPreparer prepare) { prepare_ = std::move(prepare); }

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    int blockCount_ = -1; // the block count the base layout last saw
    TBlockPreparer prepare_;
};

} // namespace qor
