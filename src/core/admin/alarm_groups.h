#pragma once
#include <QString>
#include <cstdint>
#include <optional>

struct Kuroba;

// The groups read from outside, the shared file's and the calendar's: their alarms cannot be
// changed, moved or deleted, nor the groups renamed or deleted.
bool IsSharedGroup(const Kuroba& k, int32_t group);
bool IsSharedAlarm(const Kuroba& k, int32_t index);
// How the refusals name the alarms and the group of a read-only group: "共有ｱﾗｰﾑ" and
// "共有ｱﾗｰﾑのｸﾞﾙｰﾌﾟ" for the shared file's, "ｶﾚﾝﾀﾞｰのｱﾗｰﾑ" and "ｶﾚﾝﾀﾞｰのｸﾞﾙｰﾌﾟ" for the calendar's.
QString ReadOnlyAlarmsName(const Kuroba& k, int32_t group);
QString ReadOnlyGroupName(const Kuroba& k, int32_t group);
// The groups counted against kMaxGroups: all but the calendar's.
int32_t OwnGroupCount(const Kuroba& k);

// How messages about a group's name name the field.
inline const QString kGroupNameField = QStringLiteral("グループの名前");

// Appends a group named `name` in front of the shared group, which stays last: the shared
// alarms are taken out and read again around the addition. False (nothing changes) when the
// name is empty or one the settings file cannot hold, or kMaxGroups groups exist already, the
// shared group counted, the calendar group not.
bool MakeGroup(Kuroba& k, const QString& name);

// The group that takes the alarms of `group` when it is deleted: the next group that is not
// the shared one, else the nearest one before it; nothing when there is none (or `group` is
// shared).
[[nodiscard]] std::optional<int32_t> GroupHeir(const Kuroba& k, int32_t group);

// Deletes group `group` and renumbers the groups after it; its alarms join GroupHeir. The shared
// group keeps its alarms and stays named by SharedGroupIndex. False (nothing changes) for the
// shared group and when no other group could take the alarms.
bool DeleteGroup(Kuroba& k, int32_t group);

// Deletes Alarms[index] (never the default alarm at the end): the last record takes its place
// and the table is sorted again.
bool DeleteListedAlarm(Kuroba& k, int32_t index);
