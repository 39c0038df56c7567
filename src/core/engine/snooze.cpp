#include "core/engine/snooze.h"

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"

double MinutesAfter(double now, int64_t minutes) {
    const CalendarParts p = PartsOf(now);
    return MakeDate(p.year, p.month, p.day) + MakeTime(p.hour, p.minute + minutes, 0);
}

AlarmRecord SnoozeCopy(const Kuroba& k, const AlarmRecord& rung, double now, int minutes) {
    AlarmRecord copy = rung;
    copy.RingTime = MinutesAfter(now, minutes);
    copy.RepeatStep = 0;
    copy.WeekdayMask = 0;
    copy.EndTime = copy.RingTime;
    if (copy.GroupIndex == k.settings.SharedGroupIndex || IsCalendarGroup(k, copy.GroupIndex))
        copy.GroupIndex = 0;
    return copy;
}

bool RegisterSnooze(Kuroba& k, const AlarmRecord& rung, double now, int minutes) {
    k.WorkAlarm = SnoozeCopy(k, rung, now, minutes);
    return AddAlarm(k);
}
