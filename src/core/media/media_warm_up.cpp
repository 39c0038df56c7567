#include "core/media/media_warm_up.h"

#include "core/base/kuroba.h"
#include "core/base/media_backend.h"

bool NextAlarmRingsSoon(const Kuroba& k, double now) {
    if (k.AlarmCount() <= 0 || k.Alarms.empty()) return false;
    constexpr double kLeadDays = kMediaWarmUpLeadSeconds / 86400.0;
    return k.Alarms[0].RingTime - now <= kLeadDays;
}

void WarmUpBeforeNextAlarm(const Kuroba& k, double now, MediaBackend& backend) {
    if (NextAlarmRingsSoon(k, now)) backend.warmUp();
}
