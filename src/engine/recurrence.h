#pragma once
#include <cstdint>

struct Kuroba;

// Receives the occurrences that CatchUpMissedAlarms passed over while the clock was away.
class MissedAlarmSink {
public:
    virtual ~MissedAlarmSink() = default;
    // Interval rules: the alarm rang `rings` times (k + 1) while away; one report per ring.
    virtual void IntervalRingsMissed(Kuroba& k, int64_t rings) = 0;
    // Calendar rules: Alarms[0] has just been advanced to a missed occurrence.
    virtual void OccurrenceMissed(Kuroba& k) = 0;
};

// Works on Alarms[0], the alarm that has just come due: appends its successor (if any) with
// AddAlarm and reports the occurrences passed over. Returns `now`, lowered to the alarm's
// EndTime when that has passed.
double CatchUpMissedAlarms(Kuroba& k, double now, MissedAlarmSink& sink);
