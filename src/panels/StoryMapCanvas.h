#pragma once
// The graphics view that shows the story map: Ctrl+wheel zooms, dragging pans,
// and a click (without a drag) on a drawn item reports the story line it
// belongs to.
#include <QGraphicsView>

namespace qor {

class TStoryMapCanvas : public QGraphicsView {
    Q_OBJECT
public:
    explicit TStoryMapCanvas(QWidget* parent = nullptr);

signals:
    void lineClicked(int line);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint pressedAt_;
};

} // namespace qor
