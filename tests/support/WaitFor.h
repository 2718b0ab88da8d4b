#pragma once
// Waits, with the event loop running, until a condition holds: the timers, the
// worker threads and the child processes of the program get their turn. The limit
// is for a machine busy with other builds and tests; a condition that holds ends
// the wait at once, so a generous limit costs a passing test nothing.
#include <QTest>

namespace qor::test {

constexpr int WaitLimitMs = 60000;

// True once `condition()` holds; false if it still does not after `limitMs`.
template <typename Condition> bool WaitFor(Condition condition, int limitMs = WaitLimitMs) {
    return QTest::qWaitFor(condition, limitMs);
}

} // namespace qor::test
