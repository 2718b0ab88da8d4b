#pragma once
// A label that stands for a choice: it reports the mouse button released over it,
// and it takes the focus with Tab, so that the keyboard can make the same choice.
// Space or Enter count as the left button, the menu key (or Shift+F10) as the
// right one. A dotted frame in the caption's colour marks the focus.
#include <QLabel>

namespace qor {

class TActionLabel : public QLabel {
    Q_OBJECT
public:
    explicit TActionLabel(const QString& caption, QWidget* parent = nullptr);

signals:
    void MouseUp(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qor
