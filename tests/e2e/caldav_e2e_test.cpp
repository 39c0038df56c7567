/*
 * Runs the installed program against a CalDAV server and checks the rings it lists, the windows it
 * opens and the files it leaves. The fixture loads the team calendar into a collection, one
 * resource per UID, and keeps the faked time in a file, so that a test can move the time on for a
 * clock already running. Short-lived commands set the source and read the list while the clock
 * does the refreshes. Expected rings come from a separate Python expansion, not from the program.
 * The steps of the long test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "clock_process.h"
#include "support/caldav_server.h"
#include "support/faked_time.h"
#include "support/wait_limits.h"
#include "team_calendar.h"

namespace {

const QString kZone = QStringLiteral("Asia/Tokyo");
const QString kFakeStart = QStringLiteral("2027-03-01 09:00:00");

// The calendar as a CalDAV server keeps it: one resource per UID, each a calendar of its own.
std::map<QString, QByteArray> resourcesOf(const QByteArray& ics) {
    // Lines are compared without a carriage return, so the text must come with bare line feeds;
    // the CRLF endings of the resources are put back as each line is added.
    const QList<QByteArray> lines = ics.split('\n');
    QByteArray head;
    std::map<QString, QByteArray> events;
    QByteArray event;
    bool inEvent = false;
    for (const QByteArray& line : lines) {
        if (line.isEmpty() || line == "END:VCALENDAR") continue;
        if (line == "BEGIN:VEVENT") inEvent = true;
        // Whatever stands outside an event, even between two events, belongs to the head. It is
        // complete only after the last line, so the resources are put together in a second pass.
        if (!inEvent) {
            head += line + "\r\n";
            continue;
        }
        event += line + "\r\n";
        if (line == "END:VEVENT") {
            // An event opens with its BEGIN line, so the UID line has a line end before it; the 6
            // skips that CR LF and the four characters of "UID:". Searching with the line end
            // keeps text inside another line from matching.
            const qsizetype at = event.indexOf("\r\nUID:") + 6;
            const QString uid = QString::fromUtf8(event.mid(at, event.indexOf("\r\n", at) - at));
            // Events sharing a UID, such as a repeating one and its moved occurrence, are joined,
            // since CalDAV keeps them in one resource.
            events[uid] += event;
            event.clear();
            inEvent = false;
        }
    }
    std::map<QString, QByteArray> out;
    for (const auto& [uid, body] : events) out[uid] = head + body + "END:VCALENDAR\r\n";
    return out;
}

// Every file under `dir` whose bytes hold `text`.
QStringList filesHolding(const QString& dir, const QString& text) {
    QStringList found;
    // Without Hidden the walk would pass over dot folders such as .config and .cache, where the
    // environment below sends the user's files.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            found << f.fileName();
    }
    return found;
}

// The status stays -1 when the command did not start or was killed for running too long, so no
// check for an exit status of 0 or 1 can pass by accident.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// A clock under a faked clock whose time the test moves on, with the user's folders inside the
// test's folder, and a CalDAV calendar holding the team calendar.
class CaldavE2E : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString calendar;  // the collection's address
    QString stamp;     // the faked time, read again at every look at the clock

    void SetUp() override {
        if (!FaketimeAvailable()) GTEST_SKIP() << "libfaketime missing";
        if (const QString why = CaldavServer::Problem(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        if (const QString why = DisplayProblem(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(ClockProcess::InstallProgram(dir.path()));
        stamp = dir.filePath(QStringLiteral("faked-time"));
        setTime(kFakeStart);
        calendar = CaldavServer::MakeCalendar(QStringLiteral("team"));
        ASSERT_FALSE(calendar.isEmpty());
        for (const auto& [uid, body] : resourcesOf(QByteArray(kCalendar)))
            ASSERT_EQ(CaldavServer::Put(calendar, uid, body), 201) << uid.toStdString();
    }
    void TearDown() override {
        // A test that took the server away brings it back for the others.
        if (m_stopped) {
            EXPECT_TRUE(CaldavServer::Start());
        }
    }

    void setTime(const QString& at) const {
        QFile f(stamp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The @ tells libfaketime to start at this time and let the clock run on from it, rather
        // than stand still.
        f.write((QLatin1Char('@') + at).toUtf8());
    }
    void stopServer() {
        // Set before the stop is tried, so TearDown starts the server again even when the stop
        // reports a failure.
        m_stopped = true;
        ASSERT_TRUE(CaldavServer::Stop());
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), kZone);
        PreloadFaketime(env);
        // A FAKETIME value inherited from outside would take precedence over the file, and setTime
        // would have no effect.
        env.remove(QStringLiteral("FAKETIME"));
        env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), stamp);
        // libfaketime otherwise keeps the time it read for some seconds, and a jump would show
        // late.
        env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        return env;
    }

    // Runs the program as a command with no display, `input` on its standard input.
    Finished command(const QStringList& words, const QByteArray& input = {}) const {
        QProcess p;
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath(QStringLiteral("pellory")), words);
        if (!p.waitForStarted(kEventTimeoutMs)) return {};
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(kEventTimeoutMs * 3)) {
            p.kill();
            p.waitForFinished(kExitTimeoutMs);
            return {};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QStringList listed() const { return calendarLines(command({QStringLiteral("--list")}).out); }

    // The rings an independent expansion of the calendar gives from the faked start.
    QStringList independentRings(const QByteArray& ics) const {
        const QString file = dir.filePath(QStringLiteral("expected.ics"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(ics);
        f.close();
        QProcess py;
        py.start(pythonProgram(), {QStringLiteral("-c"), QString::fromUtf8(kIndependentExpansion),
                                   file, kZone, kFakeStart});
        if (!py.waitForFinished(kEventTimeoutMs) || py.exitCode() != 0) return {};
        QStringList rings = QString::fromUtf8(py.readAllStandardOutput())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each line begins with year, month, day and time, so text order is also time order, and
        // lists can be compared whole.
        rings.sort();
        return rings;
    }

    std::optional<XWindow> messageBox(const ClockProcess& clock, int timeoutMs) const {
        return clock.waitForWindow(
            [](const XWindow& w) {
                // The title alone is not enough to go by: a window of the clock's size is left out
                // even when it bears the same name.
                return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w);
            },
            timeoutMs);
    }
    int windowsNamed(const ClockProcess& clock, const QString& name) const {
        int n = 0;
        for (const XWindow& w : clock.windows()) n += w.name == name && !IsClockWindow(w);
        return n;
    }

private:
    bool m_stopped = false;
};

// The start has no zone, so it is 15:00 local time on 3 March; the trigger ten minutes earlier
// gives the ring at 14:50 that the test adds to its expected list.
const QByteArray kAddedEvent =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//pellory tests//EN\r\nBEGIN:VEVENT\r\n"
    "UID:added\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T150000\r\nSUMMARY:追加の予定\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:r\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

TEST_F(CaldavE2E, TheServersCalendarRingsItsMinutesFollowsItsChangesAndOutlivesIt) {
    const QByteArray ics = QByteArray(kCalendar).replace("\n", "\r\n");
    const QStringList expected = independentRings(ics);
    if (expected.isEmpty()) GTEST_SKIP() << "python3 with icalendar and dateutil missing";
    ASSERT_EQ(expected.size(), 9 + 3 + 4 + 10 + 1);

    ClockProcess clock(dir.path());
    // The program is the same copy start() would take; what matters is the environment, with the
    // faked time and the test's own home, and it must be set before start().
    clock.runInstead(dir.filePath(QStringLiteral("pellory")), environment());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kEventTimeoutMs).has_value());

    // The server asks for a password: read from standard input, it cannot be kept (the bus
    // has no secret store), so the running clock uses it for this run.
    const QString password = CaldavServer::Password();
    const Finished set = command(
        {QStringLiteral("--calendar"), calendar, QStringLiteral("--user"), CaldavServer::User()},
        password.toUtf8() + '\n');
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains(QStringLiteral("パスワードを保管する場所")))
        << set.err.toStdString();

    QStringList seen;
    EXPECT_TRUE(WaitFor([&] { return (seen = listed()) == expected; }, kEventTimeoutMs * 2))
        << seen.join(QLatin1Char('\n')).toStdString();

    // A change on the server shows at the next refresh, five minutes on, with one update alarm.
    ASSERT_EQ(CaldavServer::Put(calendar, QStringLiteral("added"), kAddedEvent), 201);
    setTime(QStringLiteral("2027-03-01 09:06:00"));
    const std::optional<XWindow> updated = clock.waitForWindow(IsMessageWindow, kEventTimeoutMs);
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(windowsNamed(clock, QStringLiteral("アラーム")), 1);
    QStringList withAdded = expected;
    withAdded << QStringLiteral("2027-03-03 14:50\t追加の予定 (2027/03/03 15:00)");
    withAdded.sort();
    EXPECT_TRUE(WaitFor([&] { return (seen = listed()) == withAdded; }, kEventTimeoutMs))
        << seen.join(QLatin1Char('\n')).toStdString();
    // Closed before the next step, since a message window left open would be found by the later
    // check that none has come.
    EXPECT_TRUE(clock.closeWithKey(*updated, "Return", kEventTimeoutMs));

    // The server goes away: one message at the next refresh, and the copy kept rings on.
    stopServer();
    setTime(QStringLiteral("2027-03-01 09:12:00"));
    const std::optional<XWindow> told = messageBox(clock, kEventTimeoutMs);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(windowsNamed(clock, QStringLiteral("ペロリー")), 1);
    EXPECT_TRUE(clock.closeWithKey(*told, "Return", kEventTimeoutMs));
    EXPECT_EQ(listed(), withAdded);
    setTime(QStringLiteral("2027-03-01 09:18:00"));
    // This refresh finds no server either but must stay silent, so the wait runs its full 15
    // seconds of real time.
    EXPECT_FALSE(messageBox(clock, 15000).has_value());
    EXPECT_FALSE(clock.waitForWindow(IsMessageWindow, 0).has_value());
    EXPECT_EQ(listed(), withAdded);

    // Ended first, so that the search also covers what the program writes on its way out.
    EXPECT_TRUE(clock.terminate());
    EXPECT_TRUE(filesHolding(dir.path(), password).isEmpty())
        << filesHolding(dir.path(), password).join(QLatin1Char(' ')).toStdString();
}

TEST_F(CaldavE2E, AWrongPasswordIsToldOnceAndWrittenNowhere) {
    const QString wrong = QStringLiteral("wrong-pw-4711");
    const Finished set = command(
        {QStringLiteral("--calendar"), calendar, QStringLiteral("--user"), CaldavServer::User()},
        wrong.toUtf8() + '\n');
    EXPECT_EQ(set.status, 1);
    // Exactly one line end means a single line of explanation, with no second message after it.
    EXPECT_EQ(set.err.count(QLatin1Char('\n')), 1) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains(QStringLiteral("ユーザー名かパスワードが違います")))
        << set.err.toStdString();
    // Nothing changed: no calendar, and the password is in no file of the user's.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(filesHolding(dir.path(), wrong).isEmpty())
        << filesHolding(dir.path(), wrong).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
