/*
 * Carries alarms to and from iCalendar text. On export, ExactRuleOf looks for a standard rule that
 * gives the same rings, and where there is none EngineRings lists the coming rings as dates; the
 * record's own fields go along as text either way. On import, RecordOfOwnRule restores records
 * from that text, while other events become one-time alarms. The import puts everything in one
 * group and needs the shared and calendar groups out of the way while it adds.
 */
#include "core/admin/calendar_transfer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

#include "core/admin/alarm_commit.h"
#include "core/admin/alarm_groups.h"
#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/regular_file.h"
#include "core/calendar/calendar_export.h"
#include "core/calendar/calendar_import.h"
#include "core/dialogs/file_box.h"
#include "core/engine/clock_tick.h"
#include "core/engine/recurrence.h"
#include "core/engine/repeat_step.h"
#include "core/schedule/rule_encoding.h"
#include "core/store/shared_alarms.h"

namespace {

// EngineRings needs only the table that the catch-up leaves behind, so the reports of missed rings
// are dropped.
class NoSink final : public MissedAlarmSink {
public:
    void IntervalRingsMissed(Kuroba&, int64_t) override {}
    void OccurrenceMissed(Kuroba&) override {}
};

// The clock rings on whole minutes; a rule is written as a rule only from one.
bool onWholeMinute(double date) {
    return PartsOf(date).second == 0;
}

QString number(double v) {
    // The shortest form that reads back as the same double, so times and steps survive the trip
    // through text without rounding.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

const QStringList kDayNames{QStringLiteral("SU"), QStringLiteral("MO"), QStringLiteral("TU"),
                            QStringLiteral("WE"), QStringLiteral("TH"), QStringLiteral("FR"),
                            QStringLiteral("SA")};

// FREQ and INTERVAL of an interval of whole minutes, in the largest unit that divides it.
QString intervalRule(int64_t minutes) {
    struct Unit {
        int64_t minutes;
        const char* freq;
    };
    // The order is largest first, and the first exact divisor wins: 20160 minutes gives WEEKLY
    // with interval 2, 120 gives HOURLY with 2, and 90 falls through to MINUTELY with 90. Since 1
    // divides everything, the empty return is not reached.
    for (const Unit u :
         {Unit{10080, "WEEKLY"}, Unit{1440, "DAILY"}, Unit{60, "HOURLY"}, Unit{1, "MINUTELY"}}) {
        if (minutes % u.minutes == 0)
            return QStringLiteral("FREQ=%1;INTERVAL=%2")
                .arg(QLatin1String(u.freq))
                .arg(minutes / u.minutes);
    }
    return QString();
}

QString groupNameFor(const QString& calendarName, const QString& path) {
    QString name = calendarName.isEmpty() ? QFileInfo(path).completeBaseName() : calendarName;
    // Line breaks and runs of blanks collapse to single spaces before the cut to 40 characters. A
    // name that is then empty or cannot be stored is replaced by the fixed one.
    name = name.simplified().left(40);
    if (name.isEmpty() || !UnstorableTextReason(name, kGroupNameField).isEmpty())
        name = QStringLiteral("ｶﾚﾝﾀﾞｰから");
    return name;
}

}  // namespace

// Plays the alarm forward on a scratch table, so the dates come from the clock's own catch-up code
// and not from a second reading of the rule. The caller's record is not touched.
std::vector<double> EngineRings(const AlarmRecord& a, double until, int limit) {
    std::vector<double> rings;
    Kuroba scratch;
    AlarmRecord current = a;
    current.GroupIndex = 0;
    NoSink sink;
    while (static_cast<int>(rings.size()) < limit && current.RingTime <= until) {
        rings.push_back(current.RingTime);
        // The table holds this one record when the catch-up starts; a follow-up ring is then
        // looked for at index 1, and its absence ends the series.
        scratch.Alarms = {current};
        CatchUpMissedAlarms(scratch, current.RingTime, sink);
        if (scratch.AlarmCount() < 2) break;
        const AlarmRecord next = scratch.Alarms[1];
        // A follow-up at the same time is accepted only when it also ends there, since the end may
        // ring once more of its own. Other standstills would repeat the same date until the limit.
        if (!(next.RingTime > current.RingTime) &&
            !(next.RingTime == current.RingTime && next.EndTime == next.RingTime))
            break;  // no progress: a record no editor writes
        current = next;
    }
    return rings;
}

std::optional<ExactRule> ExactRuleOf(const AlarmRecord& a) {
    // A start with seconds in it has no exact rule, so the export lists its rings instead.
    if (!onWholeMinute(a.RingTime)) return std::nullopt;
    ExactRule rule;
    // An end that is not after the ring time means a single ring: the result is present but empty,
    // which differs from nullopt, meaning that no exact rule exists.
    if (!(a.EndTime > a.RingTime)) return rule;  // rings once
    const bool ends = a.EndTime < kForeverDate;
    if (ends && !onWholeMinute(a.EndTime)) return std::nullopt;
    const RepeatStepParts step = DecodeRepeatStep(a.RepeatStep);
    switch (step.mode) {
        case RepeatMode::None:
            // Without a repeat step a finite end is simply a second ring, so one extra date says
            // it all and no RRULE is needed.
            if (ends) rule.rdates.push_back(a.EndTime);
            return rule;
        case RepeatMode::Interval: {
            const int64_t minutes = MinuteNumber(a.RepeatStep);
            if (minutes <= 0) return std::nullopt;
            rule.rrule = intervalRule(minutes);
            break;
        }
        case RepeatMode::Calendar:
            // Whole months from a day every month has: no carry into the next month.
            if (step.months <= 0 || step.days != 0 || step.hour != 0 || step.minute != 0 ||
                DayOf(a.RingTime) > 28)
                return std::nullopt;
            rule.rrule = QStringLiteral("FREQ=MONTHLY;INTERVAL=%1").arg(step.months);
            break;
        case RepeatMode::WeekdaySet: {
            // Every week on the chosen weekdays: every occurrence in the month, every month.
            const WeekdayBoxes boxes = BoxesOfMask(a.WeekdayMask);
            bool everyTurn = true;
            for (const bool t : boxes.turn) everyTurn = everyTurn && t;
            // Leaving out some of the weeks in a month, or adding a month or clock offset, cannot
            // be said by a plain weekly BYDAY rule.
            if (step.months != 0 || step.hour != 0 || step.minute != 0 || !everyTurn)
                return std::nullopt;
            QStringList days;
            for (size_t d = 0; d < boxes.day.size(); ++d)
                if (boxes.day[d]) days << kDayNames.at(static_cast<qsizetype>(d));
            if (days.isEmpty()) return std::nullopt;
            // The first ring must be one of the rule's own days.
            if (!boxes.day[static_cast<size_t>(WeekdayOf(a.RingTime) - 1)]) return std::nullopt;
            rule.rrule = QStringLiteral("FREQ=WEEKLY;BYDAY=") + days.join(QLatin1Char(','));
            break;
        }
    }
    if (ends) {
        rule.rrule += QStringLiteral(";UNTIL=") + IcsLocalTime(a.EndTime);
        rule.rdates.push_back(a.EndTime);  // the end rings as a last time of its own
    }
    return rule;
}

QString OwnRuleText(const AlarmRecord& a) {
    // The order and names of the five fields must match RecordOfOwnRule, which checks each by
    // position. Message and sound are not part of this text; the event carries them separately.
    return QStringLiteral("RING=%1;STEP=%2;MASK=%3;END=%4;NOTICE=%5")
        .arg(number(a.RingTime), number(a.RepeatStep), number(a.WeekdayMask), number(a.EndTime),
             number(a.BulletinPeriod));
}

std::optional<AlarmRecord> RecordOfOwnRule(const QString& text) {
    AlarmRecord r;
    double* fields[] = {&r.RingTime, &r.RepeatStep, &r.WeekdayMask, &r.EndTime, &r.BulletinPeriod};
    const char* names[] = {"RING", "STEP", "MASK", "END", "NOTICE"};
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 5) return std::nullopt;
    for (int i = 0; i < 5; ++i) {
        const QString expected = QLatin1String(names[i]) + QLatin1Char('=');
        if (!parts[i].startsWith(expected)) return std::nullopt;
        bool ok = false;
        *fields[i] = parts[i].mid(expected.size()).toDouble(&ok);
        if (!ok || !std::isfinite(*fields[i])) return std::nullopt;
    }
    if (r.RingTime < 0 || r.RingTime > kLastDate) return std::nullopt;
    return r;
}

QByteArray ExportOwnAlarms(const Kuroba& k, double now) {
    std::vector<ExportedEvent> events;
    // The last record is the default alarm.
    for (int32_t i = 0; i + 1 < k.AlarmCount(); ++i) {
        if (IsSharedAlarm(k, i)) continue;
        const AlarmRecord& a = k.Alarms[i];
        ExportedEvent e;
        e.uid = QStringLiteral("pellory-%1-%2@pellory").arg(i + 1).arg(MinuteNumber(a.RingTime));
        e.start = a.RingTime;
        e.summary = a.Message;
        e.sound = a.SoundFile;
        e.ownRule = OwnRuleText(a);
        // An exact rule keeps the alarm's own start. Otherwise the start moves to the first ring
        // that is not in the past, and the rest follow as dates; when no ring is left, the event
        // keeps the original start and no further dates.
        if (const std::optional<ExactRule> rule = ExactRuleOf(a)) {
            e.rrule = rule->rrule;
            e.rdates = rule->rdates;
        } else {
            // The rings of the next year, as they are.
            std::vector<double> rings = EngineRings(a, now + kExportDaysAhead, kMaxExportedRings);
            std::erase_if(rings, [now](double r) { return r < now; });
            if (!rings.empty()) {
                e.start = rings.front();
                e.rdates.assign(rings.begin() + 1, rings.end());
            }
        }
        events.push_back(std::move(e));
    }
    return WriteIcs(events, now);
}

bool AddAlarmsFromCalendarFile(Kuroba& k, const QString& path, double now, QString* error) {
    QFile file;
    if (!OpenRegularFile(file, path)) {
        if (error) *error = QStringLiteral("ファイルを開けません: %1").arg(path);
        return false;
    }
    // Asking for one byte more than the limit lets an oversized file be told from one that fits
    // exactly.
    const QByteArray bytes = file.read(kMaxCalendarBytes + 1);
    const int64_t from = QDateTimeFromDate(now).toSecsSinceEpoch();
    const CalendarAdditions additions =
        ReadCalendarAdditions(bytes, from, from + int64_t{kExportDaysAhead} * 86400);
    // All reading and parsing is done before the table is touched, so the failures here leave the
    // alarms unchanged.
    if (!additions.rings.error.isEmpty()) {
        if (error) *error = additions.rings.error;
        return false;
    }
    std::vector<AlarmRecord> records;
    for (const OwnRuleEvent& e : additions.ownRules) {
        std::optional<AlarmRecord> r = RecordOfOwnRule(e.ownRule);
        // An own-rule text that does not parse drops that event alone; the others are still
        // imported.
        if (!r) continue;
        r->Message = e.summary;
        r->SoundFile = e.sound;
        records.push_back(*r);
    }
    for (const CalendarReminder& ring : additions.rings.reminders) {
        AlarmRecord r;
        r.RingTime = DateFromQDateTime(QDateTime::fromSecsSinceEpoch(ring.ringAt));
        // Equal ring and end times make a one-time alarm.
        r.EndTime = r.RingTime;
        r.Message = ring.message;
        records.push_back(r);
    }
    // New groups come before the shared and the calendar group, which stay last.
    const CalendarGroupAside aside(k);
    DropSharedAlarms(k);
    // When no further group fits, the alarms go into group 0.
    int32_t group = 0;
    if (OwnGroupCount(k) < kMaxGroups) {
        AddGroup(k);
        group = k.GroupCount() - 1;
        k.Groups[group] = groupNameFor(additions.rings.name, path);
    }
    int32_t lost = 0;
    for (AlarmRecord& r : records) {
        r.GroupIndex = group;
        // A message that cannot be stored does not keep its alarm out; it is only counted for the
        // notice. The empty field name is fine because just the presence of a reason is tested.
        if (!UnstorableTextReason(r.Message, QString()).isEmpty()) ++lost;
        // The default alarm stays last.
        if (k.AlarmCount() >= kMaxAlarms - 1 || !AddAlarm(k, r)) break;
    }
    SortAlarms(k);
    ReloadSharedAlarms(k);
    // Here `error` is filled although the result is true, so a caller has to look at it after
    // success as well.
    if (lost > 0 && error)
        *error =
            QStringLiteral("%1 件の伝言には設定ファイルに保存できない文字があります。").arg(lost);
    return true;
}

void ReadAlarmAdditionOrCalendarFile(Kuroba& k) {
    const QList<FileFilter> filters{
        {QStringLiteral("アラームデータ"), QStringLiteral("*.kra;*.ics")}};
    QString path;
    if (!OpenFileDialog(k, QStringLiteral("ペロリーアラーム追加"), filters, path)) return;
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)) {
        AddAlarmsFromFile(k, path);
        return;
    }
    QString problem;
    const bool added = AddAlarmsFromCalendarFile(k, path, k.host->Now(), &problem);
    if (!added)
        k.prompter->tell(QStringLiteral("カレンダーを読み込めませんでした。\n") + problem,
                         Prompter::Icon::Exclamation);
    else if (!problem.isEmpty())
        k.prompter->tell(problem, Prompter::Icon::Exclamation);
    RefreshNextAlarm(k);
}
