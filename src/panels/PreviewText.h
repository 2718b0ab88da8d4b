#pragma once
// The preview's read-only text: the items a reader sees (paragraphs, titles,
// pictures), each piece in its font from the story's header and knowing the story
// line it comes from, so that a click can name that line.
#include "core/StoryReading.h"

#include <QPoint>
#include <QString>
#include <QTextEdit>

#include <vector>

namespace qor {

class TPreviewText : public QTextEdit {
    Q_OBJECT
public:
    explicit TPreviewText(QWidget* parent = nullptr);

    // Starts over, empty, showing the story's `looks` on `background`; pictures
    // are sought in `storyFolder` (the working folder when empty).
    void Clear(const TReaderLooks& looks, TColor background, const QString& storyFolder);
    // Adds items after the ones shown.
    void Append(const std::vector<TReaderItem>& items);
    int ItemCount() const { return items_; }

    // The story line of the text shown at a point of the viewport; -1 for none.
    int LineAt(const QPoint& point) const;

    // How a category of reader text looks: speech and comments in their own fonts
    // only when the header's switches say so.
    static TFont FontOf(const TReaderLooks& looks, TReaderFont font, int userFont);

signals:
    // A click (not a drag that selects) on shown text.
    void lineClicked(int line);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendPicture(const TReaderItem& item);
    // Scales every picture to the width of the view.
    void FitPictures();
    int PictureWidth() const;

    TReaderLooks looks_;
    QString storyFolder_;
    int items_ = 0;
    int pictures_ = 0; // names the pictures' resources
    QPoint pressed_;
};

} // namespace qor
