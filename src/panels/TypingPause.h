#pragma once
// Runs an action once the user's edits pause for a while: the search marks, the
// problems check and the story map follow the text this way.
//
// An edit only notes its time. Re-arming a timer on every keystroke costs more
// than a keystroke's colouring in a long story; instead the timer, when it runs
// out before the pause is long enough, waits out the rest.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace qor {

class TTypingPause : public QObject {
public:
    TTypingPause(int milliseconds, std::function<void()> action, QObject* parent = nullptr);

    // An edit: the action runs once no further edit comes for the delay.
    void Note();
    // The action will not run until the next edit.
    void Stop() { timer_.stop(); }
    // An edit is waiting for its pause.
    bool IsActive() const { return timer_.isActive(); }

    void SetDelay(int milliseconds) { delay_ = milliseconds; }
    int Delay() const { return delay_; }

private:
    void TimerRanOut();

    QTimer timer_;
    QElapsedTimer lastEdit_;
    int delay_;
    std::function<void()> action_;
};

} // namespace qor
