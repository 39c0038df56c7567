// The clock's sleep between minutes: when nothing it shows or checks can change before the next
// minute or the warm-up of the next alarm, the Timer stops and a wall-clock alarm wakes the
// clock for that tick, on the grid of even seconds like every other.
#include <QDateTime>
#include <QTimer>

#include "core/engine/tick_phase.h"
#include "core/engine/tick_sleep.h"
#include "platform/wall_clock_timer.h"
#include "ui/clock_window/frm_kuroba.h"

bool frmKuroba::isSleeping() const {
    return m_sleeper->isArmed();
}

void frmKuroba::sleepOrWake() {
    // A Timer stopped on purpose (a message window, the shut-down) stays stopped, and only the
    // regular pace sleeps: a held-back ring keeps its own interval.
    if (m_unloaded || (!Timer->isActive() && !isSleeping())) return;
    if (Timer->interval() != kTickGridMs) return;
    const int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    const int64_t delay = SleepingTickDelayMs(m_k, Now(), nowMs);
    if (delay > 0) {
        Timer->stop();
        m_alignTimer->stop();
        m_sleeper->arm(nowMs + delay);
    } else if (isSleeping()) {
        armTimer();
    }
}
