#pragma once
#include <cstdint>

struct Kuroba;

// Receives the occurrences that CatchUpMissedAlarms passed over while the clock was away. Only
// alarms whose message carries no marker are reported. A sink may read the table but must not
// add or remove records.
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
// EndTime when that has passed. The caller removes Alarms[0] and sorts afterwards.
//
// Records that no editor writes have no successor: a ring time that is not a finite date from
// 1899-12-30 on, an end or step that is not a number, an interval below one minute, and a
// weekday rule whose mask selects no (week, weekday) pair.
double CatchUpMissedAlarms(Kuroba& k, double now, MissedAlarmSink& sink);
