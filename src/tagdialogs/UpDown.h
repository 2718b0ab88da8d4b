#pragma once
// An up-down spinner: two arrow buttons stepping a position within a range. It
// shows no number of its own; whoever listens to Click decides what a press means.
// It takes the focus with Tab; then the Up and Down keys press its arrows.
#include <QWidget>

class QToolButton;

namespace qor {

// Which arrow was pressed: btNext is the up arrow, btPrev the down arrow.
enum class TUDBtnType { btNext, btPrev };

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Where the position stood before the latest press; a press at a range end
    // leaves Position() equal to it.
    int PreviousPosition() const { return previous_; }

    void SetRange(int min, int max);
    // Clamped into the range. Setting the position from the program is no press:
    // Click is not emitted.
    void SetPosition(int position);

    // A press on one arrow, as the user's click does it: the position moves by one
    // towards that arrow (never past the range ends, no wrap-around), then Click.
    void Press(TUDBtnType button);

    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;

signals:
    // After every press, the position already moved.
    void Click(qor::TUDBtnType button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int previous_ = 0;
};

} // namespace qor
