#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "core/base/alarm_record.h"

struct Kuroba;

// How far ahead the rings of a rule that iCalendar cannot say are written, in days.
inline constexpr int kExportDaysAhead = 366;
// At most this many rings are written for one such alarm.
inline constexpr int kMaxExportedRings = 5000;

// The rings the clock gives the alarm `a`, from its ring time on, up to `until` (a date value)
// and at most `limit` of them.
std::vector<double> EngineRings(const AlarmRecord& a, double until, int limit);

// The RRULE value that gives exactly the rings of `a`, with the further dates it needs (the end
// rings once more of its own); nothing when iCalendar cannot say the rule.
struct ExactRule {
    QString rrule;  // empty for an alarm that rings on its dates only
    std::vector<double> rdates;
};
std::optional<ExactRule> ExactRuleOf(const AlarmRecord& a);

// The record's own fields as our X-PELLORY-RULE text, and back.
QString OwnRuleText(const AlarmRecord& a);
std::optional<AlarmRecord> RecordOfOwnRule(const QString& text);

// The own alarms (not the default alarm, not the shared file's or the calendar's) as an
// iCalendar text: each an event with a display alarm at its start.
QByteArray ExportOwnAlarms(const Kuroba& k, double now);

// Adds the events of the iCalendar file at `path` to the own table for good, in a new group
// named after the calendar (or the file): events with our own rule as their records, every
// other event's rings of the next year as one-time alarms. False, with the reason, when the
// file could not be read.
bool AddAlarmsFromCalendarFile(Kuroba& k, const QString& path, double now, QString* error);

// The settings dialog's command "ｱﾗｰﾑ追加ﾌｧｲﾙ読込": an alarm-addition file (*.kra) or an
// iCalendar file (*.ics).
void ReadAlarmAdditionOrCalendarFile(Kuroba& k);
