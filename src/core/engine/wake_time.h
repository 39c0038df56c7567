#pragma once
#include <optional>

struct Kuroba;
struct AlarmRecord;

// The alarm a sleeping machine must wake for: the first record of the sorted table, unless it
// is the default alarm (which never comes due). Null when there is none.
const AlarmRecord* AlarmToWakeFor(const Kuroba& k);

// When the machine should wake: that alarm's ring time less the media warm-up lead, so that the
// framework is up when it rings. Nothing when there is no such alarm.
std::optional<double> WakeTimeOf(const Kuroba& k);
