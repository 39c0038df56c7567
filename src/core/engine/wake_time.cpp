#include "core/engine/wake_time.h"

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"
#include "core/media/media_warm_up.h"

const AlarmRecord* AlarmToWakeFor(const Kuroba& k) {
    if (k.AlarmCount() < 1) return nullptr;
    const AlarmRecord& first = k.Alarms[0];
    if (IsDefaultAlarmMessage(first.Message)) return nullptr;
    return &first;
}

std::optional<double> WakeTimeOf(const Kuroba& k) {
    const AlarmRecord* alarm = AlarmToWakeFor(k);
    if (!alarm) return std::nullopt;
    return alarm->RingTime - MakeTime(0, 0, kMediaWarmUpLeadSeconds);
}
