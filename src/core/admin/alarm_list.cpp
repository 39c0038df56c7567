/*
 * Turns the alarm table into display lines and later maps a line back to a table entry.
 * FillAlarmList stores, beside each text, its entry number and a copy of the record. CurrentEntry
 * uses both to find the same alarm or group after the table has changed, so a caller need not
 * trust an old index.
 */
#include "core/admin/alarm_list.h"

#include <algorithm>
#include <utility>

#include "core/base/kuroba.h"
#include "core/schedule/schedule_description.h"

namespace {

// Appends to all three lists at once, which keeps them the same length and lets one line number
// index each of them.
void addLine(AlarmListContent& list, QString&& text, int32_t entry, const AlarmRecord& shown) {
    list.Lines << std::move(text);
    list.LineMap.push_back(entry);
    list.Shown.push_back(shown);
}

}  // namespace

QString GroupHeaderLine(const QString& name) {
    return QLatin1Char('[') + name + QStringLiteral("]--------");
}

AlarmListContent FillAlarmList(const Kuroba& k, bool groupView) {
    AlarmListContent list;
    if (k.AlarmCount() < 2) return list;
    const int32_t listed = k.AlarmCount() - 1;  // the default alarm ends the table
    const size_t lines = static_cast<size_t>(listed) +
                         (groupView ? static_cast<size_t>(std::max(k.GroupCount(), 0)) : 0);
    list.Lines.reserve(static_cast<qsizetype>(lines));
    list.LineMap.reserve(lines);
    list.Shown.reserve(lines);
    if (groupView) {
        for (int32_t g = 0; g < k.GroupCount(); ++g) {
            // Headers are negative so that group 0 (-1) cannot be mistaken for alarm 0; group 2
            // gives -3.
            addLine(list, GroupHeaderLine(k.Groups.value(g)), -1 - g, AlarmRecord{});
            for (int32_t i = 0; i < listed; ++i) {
                const AlarmRecord& a = k.Alarms[static_cast<size_t>(i)];
                if (a.GroupIndex != g || a.Message.startsWith(QLatin1String("#defaultbeep")))
                    continue;
                QString line = QStringLiteral("   ");
                line += DescribeAlarm(k, static_cast<int16_t>(i));
                addLine(list, std::move(line), i, a);
            }
        }
    } else {
        for (int32_t i = 0; i < listed; ++i) {
            const AlarmRecord& a = k.Alarms[static_cast<size_t>(i)];
            QString line = DescribeAlarm(k, static_cast<int16_t>(i));
            line += QLatin1Char(' ');
            // value() yields an empty name for a GroupIndex outside the table, where indexing
            // would be invalid.
            line += k.Groups.value(a.GroupIndex);
            addLine(list, std::move(line), i, a);
        }
    }
    return list;
}

std::optional<int32_t> FindAlarm(const Kuroba& k, const AlarmRecord& record,
                                 std::optional<int32_t> hint) {
    const int32_t listed = k.AlarmCount() - 1;
    // Trying the hint first matters with identical records: the search below would return the
    // first of them.
    if (hint && *hint >= 0 && *hint < listed && k.Alarms[static_cast<size_t>(*hint)] == record)
        return hint;
    for (int32_t i = 0; i < listed; ++i)
        if (k.Alarms[static_cast<size_t>(i)] == record) return i;
    return std::nullopt;
}

std::optional<int32_t> CurrentEntry(const Kuroba& k, const AlarmListContent& list, int line) {
    if (line < 0 || static_cast<size_t>(line) >= list.LineMap.size()) return std::nullopt;
    const int32_t e = list.LineMap[static_cast<size_t>(line)];
    if (e < 0) {
        const int32_t g = -1 - e;
        // Comparing the whole header text makes a renamed group count as gone.
        if (g >= k.GroupCount() || GroupHeaderLine(k.Groups.value(g)) != list.Lines[line])
            return std::nullopt;
        return e;
    }
    return FindAlarm(k, list.Shown[static_cast<size_t>(line)], e);
}
