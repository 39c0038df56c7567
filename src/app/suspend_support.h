#pragma once
#include "core/base/change_signal.h"
#include "platform/sleep_watch.h"
#include "platform/wall_clock_timer.h"

struct Kuroba;
class RecoveryKeeper;
class frmKuroba;

// A running clock across suspend: the wake timer follows the next alarm, the recovery file is
// written before the machine sleeps, and the clock ticks and catches up at once on resume.
class SuspendSupport final {
public:
    SuspendSupport(Kuroba& k, RecoveryKeeper& recovery, frmKuroba& clock);
    ~SuspendSupport();
    SuspendSupport(const SuspendSupport&) = delete;
    SuspendSupport& operator=(const SuspendSupport&) = delete;

private:
    // Arms the wake timer for the next alarm (or disarms it) and says so in WakeState.
    void followNextAlarm();

    Kuroba& m_k;
    WallClockTimer m_wake{CLOCK_REALTIME_ALARM};
    SleepWatch m_sleep;
    ChangeSignal::Connection m_connection = 0;
};

// The wake line of --status when no copy runs: whether this executable could wake the machine.
QString WakeStateWithoutRunningCopy();
