#pragma once
#include <optional>

class AlarmTable;
struct AlarmRecord;

// The alarm a sleeping machine must wake for: the first record of the sorted table, unless it
// is the default alarm (which never comes due). Null when there is none.
const AlarmRecord* AlarmToWakeFor(const AlarmTable& alarms);

// When the machine should wake: that alarm's ring time less the media warm-up lead, so that the
// framework is up when it rings. Nothing when there is no such alarm.
std::optional<double> WakeTimeOf(const AlarmTable& alarms);
