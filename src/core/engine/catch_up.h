#pragma once
#include <cstdint>

#include "core/engine/recurrence.h"

// Reports the rings an alarm missed while the clock was away: restores a minimized clock,
// shows the away mark and writes the report into the history. Only ordinary alarms report;
// time signals and the default alarm pass by silently.
class AwayReporter final : public MissedAlarmSink {
public:
    void IntervalRingsMissed(Kuroba& k, int64_t rings) override;
    void OccurrenceMissed(Kuroba& k) override;
};
