/*
 * Derives the moment a sleeping machine must wake from the first alarm of the sorted table, or
 * nothing if that is the default alarm.
 */
#include "core/engine/wake_time.h"

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/sound_markers.h"
#include "core/media/media_warm_up.h"

const AlarmRecord* AlarmToWakeFor(const AlarmTable& alarms) {
    if (alarms.count() < 1) return nullptr;
    const AlarmRecord& first = alarms[0];
    if (IsDefaultAlarmMessage(first.Message)) return nullptr;
    return &first;
}

std::optional<double> WakeTimeOf(const AlarmTable& alarms) {
    const AlarmRecord* alarm = AlarmToWakeFor(alarms);
    if (!alarm) return std::nullopt;
    // A ring at 07:00:00 gives 06:58:30.
    return alarm->RingTime - MakeTime(0, 0, kMediaWarmUpLeadSeconds);
}
