/*
 * Turns mouse events into zooming and into clicks on story lines. A release counts as a click only
 * when it lies within the drag distance of the press, because the left button also pans the view.
 */
#include "panels/StoryMapCanvas.h"

#include "panels/StoryMapScene.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qor {

TStoryMapCanvas::TStoryMapCanvas(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(Qt::white);
}

void TStoryMapCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // A usual wheel notch is 120 units and zooms by 1.15; a notch back divides by the same factor.
    const double factor = std::pow(1.15, event->angleDelta().y() / 120.0);
    const double zoom = transform().m11() * factor;
    // A step that would leave the range is dropped whole: at 7.5 another notch would give about
    // 8.6, so the zoom stays at 7.5.
    if (zoom > 0.05 && zoom < 8)
        scale(factor, factor);
    event->accept();
}

void TStoryMapCanvas::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void TStoryMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton ||
        (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
        return;
    // The topmost item that belongs to a line: a label over an arrow, a box over
    // the arrows that reach it.
    for (const QGraphicsItem* item : items(at))
        if (const int line = StoryLineOf(item)) {
            emit lineClicked(line);
            return;
        }
}

} // namespace qor
