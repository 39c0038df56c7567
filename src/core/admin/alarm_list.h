#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/alarm_record.h"

struct Kuroba;

// The lines of the alarm list and what each one stands for.
struct AlarmListContent {
    QStringList Lines;
    // Per line: the table index of the alarm shown, or -1 - g for the header of group g.
    // It grows with the list, so a long list is shown whole.
    std::vector<int32_t> LineMap;
    // Per line: the record the line was built from (an empty record on header lines), so that
    // a line can be matched to its record again after the table was re-sorted under the list.
    std::vector<AlarmRecord> Shown;
};

// Builds the list from the table: one line per alarm in table order with its group's name, or
// (group view) a header per group with its alarms indented below. The default alarm at the
// end is never listed; a table holding nothing else gives no line at all.
AlarmListContent FillAlarmList(const Kuroba& k, bool groupView);

// The header line of group `name`.
QString GroupHeaderLine(const QString& name);

// What line `line` stands for in the table as it is now: the header entry of a group that still
// has that name, or the current index of the very record the line showed (found again by its
// content when the table changed). Nothing when that group or record is gone.
std::optional<int32_t> CurrentEntry(const Kuroba& k, const AlarmListContent& list, int line);

// Where `record` is in the table now (not counting the default alarm at the end), preferring
// `hint` when it still holds it; nothing when no live record equals it.
[[nodiscard]] std::optional<int32_t> FindAlarm(const Kuroba& k, const AlarmRecord& record,
                                               std::optional<int32_t> hint = std::nullopt);
