#include "core/engine/snooze.h"

#include <cmath>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"

double MinutesAfter(double now, int64_t minutes) {
    const CalendarParts p = PartsOf(now);
    return MakeDate(p.year, p.month, p.day) + MakeTime(p.hour, p.minute + minutes, 0);
}

double FullMinutesAfter(double now, int64_t minutes) {
    const CalendarParts p = PartsOf(now);
    const double midnight = MakeDate(p.year, p.month, p.day);
    // Seconds into that day, unrounded; a millisecond of slack absorbs the date value's
    // rounding, so a press right at a minute's start counts as that minute.
    const double seconds = (now - midnight) * 86400.0;
    const auto minute = static_cast<int64_t>(std::ceil((seconds - 0.001) / 60.0));
    return midnight + MakeTime(0, minute + minutes, 0);
}

AlarmRecord SnoozeCopy(const Kuroba& k, const AlarmRecord& rung, double now, int minutes) {
    AlarmRecord copy = rung;
    copy.RingTime = FullMinutesAfter(now, minutes);
    copy.RepeatStep = 0;
    copy.WeekdayMask = 0;
    copy.EndTime = copy.RingTime;
    if (copy.GroupIndex == k.settings.SharedGroupIndex || IsCalendarGroup(k, copy.GroupIndex))
        copy.GroupIndex = 0;
    return copy;
}

bool RegisterSnooze(Kuroba& k, const AlarmRecord& rung, double now, int minutes) {
    return AddAlarm(k, SnoozeCopy(k, rung, now, minutes));
}
