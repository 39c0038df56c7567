#pragma once
#include <cstdint>

#include "core/base/alarm_record.h"

struct Kuroba;

// `minutes` after the minute `now` lies in (seconds dropped, as the engine counts): 10:41:35
// and 5 give 10:46:00.
double MinutesAfter(double now, int64_t minutes);

// The first minute's start at least `minutes` whole minutes after `now`: 10:41:35 and 1 give
// 10:43:00, 10:41:00 and 1 give 10:42:00. A snooze never rings before the time it promised.
double FullMinutesAfter(double now, int64_t minutes);

// The one-time copy of `rung` that snoozing registers: due `minutes` after `now` at the earliest
// (rounded up to a minute's start), with the same
// message, sound, group and notice period, no repetition and its end at its ring time. A shared
// alarm's copy goes into group 0: the shared group holds only what the shared file says.
AlarmRecord SnoozeCopy(const Kuroba& k, const AlarmRecord& rung, double now, int minutes);

// Appends the copy to the table (the caller sorts); false when the table is full.
bool RegisterSnooze(Kuroba& k, const AlarmRecord& rung, double now, int minutes);
