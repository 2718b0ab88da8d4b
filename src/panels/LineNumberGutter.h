#pragma once
// The line numbers at the left of the story text: one number for each line of
// the story (each block; a wrapped line keeps one number), drawn in the story's
// background colour and base font, following scrolling, edits and the zoom.
#include <QString>
#include <QWidget>

#include <vector>

namespace qor {

class TQtRichEdit;

class TLineNumberGutter : public QWidget {
    Q_OBJECT
public:
    // Sits over the left margin of `edit`'s text; hidden until shown.
    explicit TLineNumberGutter(TQtRichEdit* edit);

    // Shows or hides the gutter, making room for it beside the text or giving it back.
    void SetShown(bool shown);

    // The width the numbers of the story's lines take.
    int WidthNeeded() const;

    // One number drawn: its text and the baseline it stands on, in the gutter's
    // coordinates.
    struct TDrawnNumber {
        QString Text;
        int Baseline = 0;
    };
    // The numbers of the lines on screen, top first.
    std::vector<TDrawnNumber> VisibleNumbers() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fits the margin and the gutter to the number width and the editor's size.
    void UpdateGeometry();
    void OnUpdateRequest(const QRect& rect, int dy);

    TQtRichEdit* edit_;
    bool shown_ = false;
};

} // namespace qor
