#pragma once
#include <QElapsedTimer>
#include <QTest>
#include <functional>

#include "support/wait_limits.h"

// Runs the event loop until `done` holds; false when it still does not after `limitMs`.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = kEventTimeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) return false;
        QTest::qWait(20);
    }
    return true;
}
