/*
 * Lists the calendar's reminders as the last group of the alarm table, copied from the rings in
 * k.calendar, and strips them out again. Removal leaves the rings alone, so each return rebuilds
 * group and alarms from them, skipping those up to DoneTime. A guard removes the group and counts
 * itself in asideDepth; the last one to close restores it.
 */
#include "core/base/calendar_group.h"

#include "core/base/kuroba.h"

bool IsCalendarGroup(const Kuroba& k, int32_t group) {
    return group != kNoSharedGroup && group == k.calendar.GroupIndex;
}

void TakeOutCalendarGroup(Kuroba& k) {
    const int32_t index = k.calendar.GroupIndex;
    if (index == kNoSharedGroup) return;
    k.calendar.GroupIndex = kNoSharedGroup;
    k.Alarms.removeIf([index](const AlarmRecord& r) { return r.GroupIndex == index; });
    if (index < 0 || index >= k.GroupCount()) return;
    k.Groups.removeAt(index);
    // The calendar group is normally the last one; should it not be, later groups move down.
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        // With the calendar group at 3, an alarm of group 4 becomes 3.
        if (k.Alarms[i].GroupIndex > index) --k.Alarms[i].GroupIndex;
    }
    if (k.settings.SharedGroupIndex != kNoSharedGroup && k.settings.SharedGroupIndex > index)
        --k.settings.SharedGroupIndex;
}

void PutCalendarGroupBack(Kuroba& k) {
    if (!k.calendar.active || k.calendar.asideDepth > 0) return;
    if (k.calendar.GroupIndex != kNoSharedGroup) TakeOutCalendarGroup(k);
    AddGroup(k);
    k.calendar.GroupIndex = k.GroupCount() - 1;
    k.Groups[k.calendar.GroupIndex] = kCalendarGroupName;
    for (const CalendarRing& ring : k.calendar.rings) {
        if (ring.RingTime <= k.calendar.DoneTime) continue;
        AlarmRecord r;
        r.RingTime = ring.RingTime;
        r.EndTime = ring.RingTime;
        r.Message = ring.Message;
        r.GroupIndex = k.calendar.GroupIndex;
        // The default alarm stays last: a full table takes no more reminders.
        if (k.AlarmCount() >= kMaxAlarms - 1 || !k.Alarms.add(r)) break;
    }
    SortAlarms(k);
}

CalendarGroupAside::CalendarGroupAside(Kuroba& k) : m_k(k) {
    TakeOutCalendarGroup(m_k);
    ++m_k.calendar.asideDepth;
}

CalendarGroupAside::~CalendarGroupAside() {
    // The count drops first, because PutCalendarGroupBack does nothing while it is above zero.
    --m_k.calendar.asideDepth;
    PutCalendarGroupBack(m_k);
}
