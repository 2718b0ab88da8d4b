/*
 * Collapses a run of Note calls into one action by checking, each time a single-shot timer runs
 * out, how long ago the last call was.
 */
#include "panels/TypingPause.h"

#include <utility>

namespace qor {

TTypingPause::TTypingPause(int milliseconds, std::function<void()> action, QObject* parent)
    : QObject(parent), delay_(milliseconds), action_(std::move(action)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TTypingPause::TimerRanOut);
}

void TTypingPause::Note() {
    lastEdit_.start();
    if (!timer_.isActive())
        timer_.start(delay_);
}

void TTypingPause::TimerRanOut() {
    const qint64 since = lastEdit_.elapsed();
    // With a delay of 500 and an edit 200 ms ago, 300 ms remain.
    if (since < delay_)
        timer_.start(static_cast<int>(delay_ - since));
    else
        action_();
}

} // namespace qor
