#pragma once
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The calendar the end-to-end tests ring, an expansion of it that owes nothing to the program,
// and the calendar's lines of the program's --list.

// A calendar of the kinds of rules people keep: a weekly BYDAY event, a monthly BYMONTHDAY
// event with an excluded date, a daily event with one occurrence moved, a New York event
// across the change to daylight-saving time (14 March 2027) and an all-day event with a
// reminder 15 minutes before it.
inline const char* const kCalendar = R"ICS(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//pellory tests//EN
BEGIN:VEVENT
UID:weekly
DTSTAMP:20270101T000000Z
DTSTART:20270302T100000
RRULE:FREQ=WEEKLY;BYDAY=TU,FR;UNTIL=20270331T000000
SUMMARY:週次の打ち合わせ
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:r
TRIGGER:-PT10M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:monthly
DTSTAMP:20270101T000000Z
DTSTART:20270303T120000
RRULE:FREQ=MONTHLY;BYMONTHDAY=3,17,25;COUNT=6
EXDATE:20270317T120000
SUMMARY:月次
BEGIN:VALARM
ACTION:AUDIO
TRIGGER:-PT30M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:moved
DTSTAMP:20270101T000000Z
DTSTART:20270308T090000
RRULE:FREQ=DAILY;COUNT=4
SUMMARY:朝会
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:r
TRIGGER:PT0M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:moved
DTSTAMP:20270101T000000Z
RECURRENCE-ID:20270309T090000
DTSTART:20270309T160000
SUMMARY:朝会（午後に変更）
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:r
TRIGGER:PT0M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:newyork
DTSTAMP:20270101T000000Z
DTSTART;TZID=America/New_York:20270308T090000
RRULE:FREQ=DAILY;COUNT=10
SUMMARY:NY
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:r
TRIGGER:-PT5M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:allday
DTSTAMP:20270101T000000Z
DTSTART;VALUE=DATE:20270320
DTEND;VALUE=DATE:20270321
SUMMARY:休日
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:r
TRIGGER:-PT15M
END:VALARM
END:VEVENT
END:VCALENDAR
)ICS";

// An expansion of its own, by python-icalendar and python-dateutil: every ring from `from`
// for 35 days, in the local zone, as "YYYY-MM-DD HH:MM<tab>message".
inline const char* const kIndependentExpansion = R"PY(
import sys, datetime, icalendar
from zoneinfo import ZoneInfo
from dateutil.rrule import rrulestr
local = ZoneInfo(sys.argv[2])
start = datetime.datetime.fromisoformat(sys.argv[3]).replace(tzinfo=local)
end = start + datetime.timedelta(days=35)
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())

def wall(prop):
    v = prop.dt
    if isinstance(v, datetime.datetime):
        zone = prop.params.get('TZID')
        tz = ZoneInfo(zone) if zone else (v.tzinfo if v.tzinfo else local)
        return v.replace(tzinfo=None), tz, False
    return datetime.datetime(v.year, v.month, v.day), local, True

events = cal.walk('VEVENT')
moved = {}
for ev in events:
    if 'RECURRENCE-ID' in ev:
        naive, tz, _ = wall(ev['RECURRENCE-ID'])
        moved.setdefault(str(ev['UID']), set()).add(naive.replace(tzinfo=tz))
out = []
for ev in events:
    naive, tz, allday = wall(ev['DTSTART'])
    if 'RRULE' in ev and 'RECURRENCE-ID' not in ev:
        starts = list(rrulestr(ev['RRULE'].to_ical().decode(), dtstart=naive))
    else:
        starts = [naive]
    ex = set()
    for e in (ev.get('EXDATE') if isinstance(ev.get('EXDATE'), list) else [ev.get('EXDATE')]):
        if e is not None:
            ex |= {d.dt.replace(tzinfo=None) for d in e.dts}
    for s in starts:
        if s in ex:
            continue
        at = s.replace(tzinfo=tz)
        if 'RECURRENCE-ID' not in ev and at in moved.get(str(ev['UID']), set()):
            continue
        for alarm in ev.walk('VALARM'):
            ring = (at + alarm['TRIGGER'].dt).astimezone(local)
            if start <= ring < end:
                when = at.astimezone(local)
                shown = when.strftime('%Y/%m/%d') if allday else when.strftime('%Y/%m/%d %H:%M')
                out.append(ring.strftime('%Y-%m-%d %H:%M') + '\t' + str(ev['SUMMARY']) + ' (' + shown + ')')
print('\n'.join(sorted(out)))
)PY";

inline QString pythonProgram() {
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStringLiteral("python3");
}

// The calendar's lines of --list as "YYYY-MM-DD HH:MM<tab>message", sorted.
inline QStringList calendarLines(const QString& list) {
    static const QRegularExpression line(QStringLiteral(
        "^\\d+\\t(\\d+)\\.(\\d+)\\.(\\d+)\\S* (午前|午後)(\\d+)時(\\d+)分 ■(.*) ｶﾚﾝﾀﾞｰ$"));
    QStringList out;
    for (const QString& l : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch()) continue;
        int hour = m.captured(5).toInt() % 12;
        if (m.captured(4) == QStringLiteral("午後")) hour += 12;
        out << QStringLiteral("%1-%2-%3 %4:%5\t%6")
                   .arg(2000 + m.captured(1).toInt())
                   .arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                   .arg(m.captured(3).toInt(), 2, 10, QLatin1Char('0'))
                   .arg(hour, 2, 10, QLatin1Char('0'))
                   .arg(m.captured(6).toInt(), 2, 10, QLatin1Char('0'))
                   .arg(m.captured(7));
    }
    out.sort();
    return out;
}
