/*
 * Drives the program purely as a command, with no display, and checks how it takes a calendar
 * file, lists its rings, refuses bad sources and exports alarms. Every run is a new process in the
 * same folder, so what one command sets has to be kept outside the process to reach the next. The
 * list is held against a Python expansion of the same calendar for the same zone and time, which
 * keeps the program from confirming its own errors.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "clock_process.h"
#include "support/faked_time.h"
#include "support/wait_limits.h"
#include "team_calendar.h"

namespace {

const QString kZone = QStringLiteral("Asia/Tokyo");
const QString kFakeStart = QStringLiteral("2027-03-01 09:00:00");

class CalendarE2E : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        // A missing display is no reason to skip here, since command() takes the display out of
        // the environment.
        if (!FaketimeAvailable()) GTEST_SKIP() << "libfaketime missing";
        ASSERT_TRUE(ClockProcess::InstallProgram(dir.path()));
    }

    // Runs the program as a command at the faked time, with no display.
    std::pair<int, QString> command(const QStringList& words) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("TZ"), kZone);
        PreloadFaketime(env);
        // Given as a start time, so each command begins at 09:00:00 again, however long the ones
        // before it took.
        env.insert(QStringLiteral("FAKETIME"), QLatin1Char('@') + kFakeStart);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath(QStringLiteral("pellory")), words);
        if (!p.waitForFinished(kEventTimeoutMs * 3)) {
            p.kill();
            p.waitForFinished(kExitTimeoutMs);
            // -1 stands for a run that did not finish in time; the refusals tested below come back
            // as 2.
            return {-1, QString()};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    }
};

TEST_F(CalendarE2E, TheListShowsTheMinutesAnIndependentExpansionGives) {
    const QString ics = dir.filePath(QStringLiteral("team.ics"));
    {
        // The block closes the file, so all its bytes are written before Python and the program
        // read it.
        QFile f(ics);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kCalendar).replace("\n", "\r\n"));
    }
    QProcess py;
    py.start(pythonProgram(), {QStringLiteral("-c"), QString::fromUtf8(kIndependentExpansion), ics,
                               kZone, kFakeStart});
    ASSERT_TRUE(py.waitForFinished(kEventTimeoutMs));
    if (py.exitCode() != 0) {
        const QString why = QString::fromUtf8(py.readAllStandardError());
        // A missing Python module only means the comparison cannot be made here; a failure of
        // another kind is an error in the expansion itself and must not pass as a skip.
        if (why.contains(QStringLiteral("ModuleNotFoundError"))) GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }
    QStringList expected =
        QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    expected.sort();
    // Every kind is there: 9 weekly, 3 monthly (one excluded), 4 daily (one moved), 10 New
    // York, 1 all-day.
    ASSERT_EQ(expected.size(), 9 + 3 + 4 + 10 + 1)
        << expected.join(QLatin1Char('\n')).toStdString();

    const auto set = command({QStringLiteral("--calendar"), ics});
    ASSERT_EQ(set.first, 0);
    const auto listed = command({QStringLiteral("--list")});
    ASSERT_EQ(listed.first, 0);
    EXPECT_EQ(calendarLines(listed.second), expected) << listed.second.toStdString();

    // The password-free source is kept in the options file, and '' takes it away again.
    const auto removed = command({QStringLiteral("--calendar"), QString()});
    ASSERT_EQ(removed.first, 0);
    EXPECT_TRUE(calendarLines(command({QStringLiteral("--list")}).second).isEmpty());
}

TEST_F(CalendarE2E, BadSourcesAreRefusedWithoutAChange) {
    struct Case {
        const char* name;
        QStringList words;
    };
    const std::vector<Case> cases{
        {"missing file", {QStringLiteral("--calendar"), QStringLiteral("nowhere.ics")}},
        {"a folder", {QStringLiteral("--calendar"), dir.path()}},
        {"two sources", {QStringLiteral("--calendar"), QStringLiteral("a"), QStringLiteral("b")}},
        {"no export target", {QStringLiteral("--export-ics")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command(c.words).first, 2);
        // Looked at after each case, so an options file written despite the refusal is traced to
        // the command that did it.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pellory.conf"))));
    }
}

TEST_F(CalendarE2E, TheExportToStandardOutputIsAnICalendarText) {
    const auto added =
        command({QStringLiteral("--add"), QStringLiteral("+30"), QStringLiteral("書き出し"),
                 QStringLiteral("--repeat"), QStringLiteral("every:90m")});
    ASSERT_EQ(added.first, 0);
    const auto out = command({QStringLiteral("--export-ics"), QStringLiteral("-")});
    ASSERT_EQ(out.first, 0);
    EXPECT_TRUE(out.second.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
    EXPECT_TRUE(out.second.contains(QStringLiteral("SUMMARY:書き出し\r\n")));
    // Ninety minutes is no whole number of hours, so the rule counts in minutes with an interval
    // of 90.
    EXPECT_TRUE(out.second.contains(QStringLiteral("RRULE:FREQ=MINUTELY;INTERVAL=90\r\n")));
    EXPECT_EQ(out.second.count(QStringLiteral("BEGIN:VEVENT")), 1);  // not the default alarm
}

}  // namespace
