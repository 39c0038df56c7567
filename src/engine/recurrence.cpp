#include "engine/recurrence.h"

#include "store/kuroba.h"

// Not built yet: the next ring time of every kind of rule.
double CatchUpMissedAlarms(Kuroba& k, double now, MissedAlarmSink&) {
    if (k.AlarmCount < 1) return now;
    return now;
}
