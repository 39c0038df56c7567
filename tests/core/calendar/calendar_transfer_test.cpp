#include "core/admin/calendar_transfer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/admin/command_line.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/schedule/rule_encoding.h"
#include "core/store/settings_save.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"
#include "support/wait_limits.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");

struct NamedRule {
    const char* name;
    AlarmRecord record;
};

AlarmRecord alarm(double ring, double step, double mask, double end, const QString& message) {
    AlarmRecord a;
    a.RingTime = ring;
    a.RepeatStep = step;
    a.WeekdayMask = mask;
    a.EndTime = end;
    a.Message = message;
    return a;
}

RepeatRule rule(const char* words) {
    const std::optional<RepeatRule> r = ParseRepeatRule(QString::fromLatin1(words), nullptr);
    return r.value_or(RepeatRule{});
}

// One alarm of every kind of rule the editor writes.
std::vector<NamedRule> everyKindOfRule() {
    const double at = MakeDate(2031, 3, 4) + MakeTime(7, 30, 0);
    const double jan31 = MakeDate(2031, 1, 31) + MakeTime(9, 0, 0);
    WeekdayBoxes firstAndThirdMonday;
    firstAndThirdMonday.day[1] = true;
    firstAndThirdMonday.turn[0] = firstAndThirdMonday.turn[2] = true;
    WeekdayBoxes tuesdays;
    tuesdays.day[2] = true;
    tuesdays.turn.fill(true);
    return {
        {"once", alarm(at, 0, 0, at, QStringLiteral("一度だけ"))},
        {"from-to window", alarm(at, 0, 0, at + 0.25, QStringLiteral("窓"))},
        {"daily", alarm(at, rule("daily").step, 0, kEditorForeverDate, QStringLiteral("毎日"))},
        {"weekly", alarm(at, rule("weekly").step, 0, kEditorForeverDate, QStringLiteral("毎週"))},
        {"weekdays", alarm(MakeDate(2031, 3, 3) + MakeTime(8, 0, 0), rule("weekdays").step,
                           rule("weekdays").mask, kEditorForeverDate, QStringLiteral("平日"))},
        {"monthly", alarm(at, rule("monthly").step, 0, kEditorForeverDate, QStringLiteral("毎月"))},
        {"every 90 minutes",
         alarm(at, rule("every:90m").step, 0, kEditorForeverDate, QStringLiteral("90分"))},
        {"every 3 hours until an end",
         alarm(at, PlainSchedule(0, 0, 3, 0), 0, at + 2.1, QStringLiteral("3時間, 終わりあり"))},
        {"monthly from the 31st (carry)",
         alarm(jan31, PlainSchedule(1, 0, 0, 0), 0, kEditorForeverDate, QStringLiteral("月末"))},
        {"months and days",
         alarm(at, PlainSchedule(1, 3, 0, 0), 0, kEditorForeverDate, QStringLiteral("1か月と3日"))},
        {"weekday in chosen weeks every 2 months",
         alarm(MakeDate(2031, 3, 3) + MakeTime(9, 0, 0), WeekdaySchedule(2, 1, 2, 0, 0),
               MaskOfBoxes(firstAndThirdMonday), kEditorForeverDate,
               QStringLiteral("第1・第3月曜; 隔月"))},
        {"every Tuesday",
         alarm(MakeDate(2031, 3, 4) + MakeTime(9, 0, 0), WeekdaySchedule(0, 5, 2, 0, 0),
               MaskOfBoxes(tuesdays), kEditorForeverDate, QStringLiteral("火曜\\日"))},
    };
}

// A clock with the general group, the given alarms and the default alarm.
struct Table {
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
    explicit Table(const std::vector<AlarmRecord>& records = {}) {
        k.host.use(host);
        k.prompter.use(prompter);
        host.now = MakeDate(2031, 3, 4) + MakeTime(6, 0, 0);
        k.Groups = {kGeneral};
        for (const AlarmRecord& r : records) EXPECT_TRUE(k.Alarms.add(r));
        AlarmRecord beep;
        beep.RingTime = kLastDate;
        beep.EndTime = kLastDate;
        beep.Message = QStringLiteral("#defaultbeep");
        EXPECT_TRUE(k.Alarms.add(beep));
        k.Alarms.sort();
    }
};

QByteArray writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return bytes;
}

// Debian's own Python, where its python3-icalendar and python3-dateutil live.
QString pythonProgram() {
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStringLiteral("python3");
}

bool pythonHas(const char* modules) {
    QProcess p;
    p.start(pythonProgram(),
            {QStringLiteral("-c"), QStringLiteral("import %1").arg(QLatin1String(modules))});
    return p.waitForFinished(kEventTimeoutMs) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

// Runs a Python script on `file`; its standard output, or nothing when it failed.
std::optional<QString> python(const QString& script, const QString& file) {
    QProcess p;
    p.start(pythonProgram(), {QStringLiteral("-c"), script, file});
    if (!p.waitForFinished(kEventTimeoutMs) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(CalendarTransfer, EveryKindOfRuleComesBackAsTheSameRecords) {
    std::vector<AlarmRecord> records;
    for (const NamedRule& r : everyKindOfRule()) records.push_back(r.record);
    records.back().SoundFile = QStringLiteral("/home/u/音/チャイム, 朝.wav");
    records.back().BulletinPeriod = 1.5;
    Table exported(records);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("朝の予定.ics"));
    writeFile(path, ExportOwnAlarms(exported.k, exported.host.now));

    Table imported;
    QString problem;
    ASSERT_TRUE(AddAlarmsFromCalendarFile(imported.k, path, imported.host.now, &problem));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    // What the settings file would hold had the alarms been made in a group of that name.
    Table expected;
    expected.k.Groups = {kGeneral, QStringLiteral("朝の予定")};
    expected.k.Alarms.clear();
    for (AlarmRecord r : exported.k.Alarms) {
        if (r.Message != QStringLiteral("#defaultbeep")) r.GroupIndex = 1;
        EXPECT_TRUE(expected.k.Alarms.add(r));
    }
    expected.k.Alarms.sort();
    for (const NamedRule& r : everyKindOfRule()) {
        SCOPED_TRACE(r.name);
        bool found = false;
        for (const AlarmRecord& got : imported.k.Alarms)
            found = found ||
                    (got.Message == r.record.Message && got.RingTime == r.record.RingTime &&
                     got.RepeatStep == r.record.RepeatStep &&
                     got.WeekdayMask == r.record.WeekdayMask && got.EndTime == r.record.EndTime);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(SettingsFileBytes(imported.k), SettingsFileBytes(expected.k));
}

TEST(CalendarTransfer, RulesThatMapAreWrittenAsRulesAndTheOthersAsTheirRings) {
    struct Case {
        const char* name;
        bool exact;
    };
    const std::vector<Case> cases{
        {"once", true},
        {"from-to window", true},
        {"daily", true},
        {"weekly", true},
        {"weekdays", true},
        {"monthly", true},
        {"every 90 minutes", true},
        {"every 3 hours until an end", true},
        {"monthly from the 31st (carry)", false},
        {"months and days", false},
        {"weekday in chosen weeks every 2 months", false},
        {"every Tuesday", true},
    };
    const std::vector<NamedRule> rules = everyKindOfRule();
    ASSERT_EQ(rules.size(), cases.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(rules[i].name);
        EXPECT_EQ(ExactRuleOf(rules[i].record).has_value(), cases[i].exact);
    }
}

// The rings our engine gives and those an independent expander (python-dateutil, reading the
// file with python-icalendar) gives agree for the rules written as RRULEs, and the rings
// written out for the others are the engine's own; every exported file reads as iCalendar.
TEST(CalendarTransfer, AnIndependentExpanderGivesTheEnginesRings) {
    if (!pythonHas("icalendar, dateutil")) GTEST_SKIP() << "python3-icalendar or -dateutil missing";
    std::vector<AlarmRecord> records;
    for (const NamedRule& r : everyKindOfRule()) records.push_back(r.record);
    Table exported(records);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.ics"));
    writeFile(path, ExportOwnAlarms(exported.k, exported.host.now));

    // For each event: its summary, then its first 50 rings (RRULE and RDATEs together).
    const QString script = QStringLiteral(R"PY(
import sys, icalendar
from dateutil.rrule import rrulestr, rruleset
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for ev in cal.walk('VEVENT'):
    start = ev.decoded('DTSTART')
    rs = rruleset()
    if 'RRULE' in ev:
        rs.rrule(rrulestr(ev['RRULE'].to_ical().decode(), dtstart=start))
    else:
        rs.rdate(start)
    rds = ev.get('RDATE', [])
    for rd in (rds if isinstance(rds, list) else [rds]):
        for d in rd.dts:
            rs.rdate(d.dt)
    rings = []
    for t in rs:
        rings.append(t.strftime('%Y-%m-%d %H:%M'))
        if len(rings) == 50:
            break
    print(str(ev['SUMMARY']) + '\t' + ' '.join(rings))
)PY");
    const std::optional<QString> out = python(script, path);
    ASSERT_TRUE(out.has_value());
    QMap<QString, QString> independent;
    for (const QString& line : out->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        independent.insert(line.left(tab), line.mid(tab + 1));
    }
    for (const NamedRule& r : everyKindOfRule()) {
        SCOPED_TRACE(r.name);
        std::vector<double> rings = EngineRings(r.record, kForeverDate, 50);
        if (!ExactRuleOf(r.record)) {
            // Written as the rings of the next year from now.
            rings = EngineRings(r.record, exported.host.now + kExportDaysAhead, kMaxExportedRings);
            std::erase_if(rings, [&](double t) { return t < exported.host.now; });
            if (rings.size() > 50) rings.resize(50);
        }
        QStringList ours;
        for (const double t : rings)
            ours << QDateTimeFromDate(t).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        ASSERT_TRUE(independent.contains(r.record.Message));
        EXPECT_EQ(independent.value(r.record.Message), ours.join(QLatin1Char(' ')));
        EXPECT_FALSE(ours.isEmpty());
    }
}

TEST(CalendarTransfer, TheExportLeavesOutTheDefaultAlarmAndFoldsLongLines) {
    const QString longMessage = QString(60, QChar(0x3042));  // 180 octets in UTF-8
    Table t({alarm(MakeDate(2031, 3, 5), 0, 0, MakeDate(2031, 3, 5), longMessage)});
    const QByteArray ics = ExportOwnAlarms(t.k, t.host.now);
    EXPECT_EQ(ics.count("BEGIN:VEVENT"), 1);
    EXPECT_FALSE(ics.contains("#defaultbeep"));
    for (const QByteArray& line : ics.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString();       // 75 octets and the CR
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line);  // no character cut in two
    }
    // Unfolded, the summary is whole again.
    QByteArray unfolded = ics;
    unfolded.replace("\r\n ", "");
    EXPECT_TRUE(unfolded.contains("SUMMARY:" + longMessage.toUtf8()));
}

}  // namespace
