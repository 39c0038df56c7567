/*
 * Keeps the group table, each record's GroupIndex and the two stored read-only group indices in
 * step. Creating a group takes the read-only groups out of the way first and puts them back behind
 * it. Deleting one asks GroupHeir for a target, then moves and renumbers in a single pass.
 */
#include "core/admin/alarm_groups.h"

#include "core/admin/alarm_commit.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/store/shared_alarms.h"

bool IsSharedGroup(const Kuroba& k, int32_t group) {
    return group == k.settings.SharedGroupIndex || IsCalendarGroup(k, group);
}

QString ReadOnlyAlarmsName(const Kuroba& k, int32_t group) {
    return IsCalendarGroup(k, group) ? kCalendarGroupName + QStringLiteral("のｱﾗｰﾑ")
                                     : QStringLiteral("共有ｱﾗｰﾑ");
}

QString ReadOnlyGroupName(const Kuroba& k, int32_t group) {
    return IsCalendarGroup(k, group) ? kCalendarGroupName + QStringLiteral("のｸﾞﾙｰﾌﾟ")
                                     : QStringLiteral("共有ｱﾗｰﾑのｸﾞﾙｰﾌﾟ");
}

int32_t OwnGroupCount(const Kuroba& k) {
    // An index outside the table means no calendar group is present, so nothing is subtracted.
    const bool calendarListed =
        k.calendar.GroupIndex >= 0 && k.calendar.GroupIndex < k.GroupCount();
    return k.GroupCount() - (calendarListed ? 1 : 0);
}

bool IsSharedAlarm(const Kuroba& k, int32_t index) {
    return index >= 0 && index < k.AlarmCount() &&
           IsSharedGroup(k, k.Alarms[static_cast<size_t>(index)].GroupIndex);
}

bool MakeGroup(Kuroba& k, const QString& name) {
    // Every refusal comes before the first change, so a false result leaves the table as it was.
    if (name.isEmpty() || !UnstorableTextReason(name, kGroupNameField).isEmpty() ||
        OwnGroupCount(k) >= kMaxGroups)
        return false;
    const CalendarGroupAside aside(k);  // the calendar group stays last
    DropSharedAlarms(k);                // the shared alarms and their group go away
    AddGroup(k);
    k.Groups[k.GroupCount() - 1] = name;
    ReloadSharedAlarms(k);  // and come back after the new group
    RefreshNextAlarm(k);
    k.stateChanged.notify();
    return true;
}

std::optional<int32_t> GroupHeir(const Kuroba& k, int32_t group) {
    if (group < 0 || group >= k.GroupCount() || IsSharedGroup(k, group)) return std::nullopt;
    // A later group is preferred. With own groups 0 and 1 and the shared group at 2, deleting 1
    // finds nothing after it and falls back to 0.
    for (int32_t g = group + 1; g < k.GroupCount(); ++g)
        if (!IsSharedGroup(k, g)) return g;
    for (int32_t g = group - 1; g >= 0; --g)
        if (!IsSharedGroup(k, g)) return g;
    return std::nullopt;
}

bool DeleteGroup(Kuroba& k, int32_t group) {
    const std::optional<int32_t> heir = GroupHeir(k, group);
    if (!heir) return false;

    // Every live record, the default alarm included.
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        int32_t& g = k.Alarms[static_cast<size_t>(i)].GroupIndex;
        // The heir is in the old numbering, so this must run before the shift below. Deleting
        // group 1 with heir 2 turns a record's 1 into 2, then into 1, which is where old group 2
        // ends up.
        if (g == group) g = *heir;
        if (g > group && g < k.GroupCount()) --g;
    }
    k.Groups.removeAt(group);
    if (k.settings.SharedGroupIndex != kNoSharedGroup && k.settings.SharedGroupIndex > group)
        --k.settings.SharedGroupIndex;
    if (k.calendar.GroupIndex != kNoSharedGroup && k.calendar.GroupIndex > group)
        --k.calendar.GroupIndex;
    k.stateChanged.notify();
    return true;
}

bool DeleteListedAlarm(Kuroba& k, int32_t index) {
    if (index < 0 || index >= k.AlarmCount() - 1) return false;
    // The last record is the default alarm, so it sits in the middle until SortAlarms has run.
    k.Alarms[index] = k.Alarms[k.AlarmCount() - 1];
    k.Alarms.removeLast();
    SortAlarms(k);
    return true;
}
