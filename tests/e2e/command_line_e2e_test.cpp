/*
 * Runs the real program as separate processes and checks what its command-line options print,
 * return and leave in zanbel.ini. A command given while no clock runs works on the file itself;
 * beside a running clock it is answered from the clock's table in memory, which reaches the file
 * when the clock shuts down. So a test that sends commands or keys to a clock stops it before
 * reading the result back with saved(). The last test goes through a table of option forms and
 * screens and compares exit code, stdout and stderr row by row.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <functional>

#include "clock_e2e_fixture.h"
#include "core/admin/alarm_list.h"
#include "platform/single_instance.h"

namespace {

class CommandLineE2E : public ClockE2E {
protected:
    // Runs the program as a command in its directory; without `display` it has no X display
    // at all, so it could not show a window if it tried.
    CommandRun command(const QStringList& words, bool display = true) const {
        return commandOn(words, display ? Screen::Test : Screen::None);
    }

    // What the alarm list shows for the settings file, numbered as --list prints it.
    QString expectedList() const {
        // Reads the file afresh, so call this while the file holds the wanted table; changes a
        // running clock has not yet saved would be missed.
        const Kuroba k = saved();
        QString text;
        const QStringList lines = FillAlarmList(k, false).Lines;
        // Numbers start at 1, as --delete takes them: the line at index 0 becomes "1", a tab, the
        // text and a newline.
        for (int i = 0; i < lines.size(); ++i)
            text += QString::number(i + 1) + QLatin1Char('\t') + lines[i] + QLatin1Char('\n');
        return text;
    }

    // Adds each comparison as 0 or 1, so a result of 1 proves both that the message is there and
    // that it was not stored twice.
    static int countMessage(const Kuroba& k, const QString& message) {
        int n = 0;
        for (int i = 0; i < k.AlarmCount(); ++i) n += k.Alarms[i].Message == message;
        return n;
    }

    // ASSERT macros only leave the function they stand in, and that function must return void.
    // Hence the window comes back through a parameter, and callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void startClock(ClockProcess& clock, std::optional<XWindow>& window) {
        ASSERT_TRUE(clock.start());
        window = clock.waitForWindow(IsClockWindow, kStartTimeoutMs);
        ASSERT_TRUE(window) << "no clock window";
    }

    void stopClock(ClockProcess& clock) {
        ASSERT_TRUE(clock.terminate());
        EXPECT_EQ(clock.exitCode(), 0);
    }
};

// Dates count in days, so 1.0 / 1440 is one minute. Going to the whole minute number and back
// drops the seconds.
double MinuteStart(double date) {
    return DateOfMinuteNumber(MinuteNumber(date));
}

// Finds one clearly green pixel. Pure green (0, 255, 0) passes; white fails because its red is
// 255, and a dim green of 128 fails the first limit. An empty image gives false.
bool hasGreen(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80) return true;
        }
    return false;
}

// The next-alarm line of the clock window as it is painted.
QImage nextAlarmLine(const XWindow& clock) {
    // The shot covers the screen, so the window's corner is added to the offset. The geometry is
    // the one recorded when the window was found, so the window must not move afterwards.
    const QRect line(clock.geometry.topLeft() + QPoint(16, 68), QSize(129, 17));
    return ScreenShot().copy(line);
}

TEST_F(CommandLineE2E, AddToARunningCopyShowsAtOnceAndIsSavedAtItsShutDown) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    // Kept to prove later that neither the clock's start nor the add touched the file.
    const QByteArray before = contents(file("zanbel.ini"));
    ClockProcess clock(dir.path());
    std::optional<XWindow> window;
    ASSERT_NO_FATAL_FAILURE(startClock(clock, window));
    // Wait until the line is painted with the week-ahead alarm and stays the same.
    QImage line;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Keeps the last shot before it is overwritten. On the first pass it is a null image,
            // which differs from a real one, so at least two shots are taken.
            const QImage previous = line;
            line = nextAlarmLine(*window);
            // Both conditions are needed: a window not yet painted can also stay the same, and a
            // half-painted line can already show green.
            return hasGreen(line) && line == previous;
        },
        kEventTimeoutMs));

    // Thirty minutes from now comes before the week-ahead alarm, so the new one must become number
    // 1 and take over the next-alarm line.
    const CommandRun r =
        command({QStringLiteral("--add"), QStringLiteral("+30"), QStringLiteral("電話をかける")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1\t"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("電話をかける")));
    // The line shows the new alarm without waiting for anything else to happen.
    EXPECT_TRUE(WaitFor([&] { return nextAlarmLine(*window) != line; }, kEventTimeoutMs));
    EXPECT_TRUE(clock.running());
    // Like every change, it reaches the file when the clock shuts down.
    EXPECT_EQ(contents(file("zanbel.ini")), before);
    // The output ends with a newline, which would count as an empty third part if it were not
    // skipped. The default alarm is not listed, so two lines are the old alarm and the new one.
    EXPECT_EQ(
        command({QStringLiteral("--list")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(),
        2);

    ASSERT_NO_FATAL_FAILURE(stopClock(clock));
    const Kuroba k = saved();
    ASSERT_EQ(countMessage(k, QStringLiteral("電話をかける")), 1);
    // The earliest alarm stands first in the saved table.
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("電話をかける"));
    // The alarm was set for 30 minutes ahead, but time has passed since and seconds may have been
    // dropped; the bound of 25 leaves five minutes for a slow run.
    EXPECT_GT(k.Alarms[0].RingTime, CurrentDate() + 25.0 / 1440);
    EXPECT_EQ(k.Alarms[0].EndTime, k.Alarms[0].RingTime);
    EXPECT_EQ(countMessage(k, QStringLiteral("来週の会議")), 1);
}

TEST_F(CommandLineE2E, ACommandWaitsWhileTheMessageWindowIsOpen) {
    writeSettings(
        {once(CurrentDate() - 1.0 / 1440, "今鳴る"), once(CurrentDate() + 7, "来週の会議")});
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    // The overdue alarm rings during start-up and its window holds the table.
    const auto message = clock.waitForWindow(IsMessageWindow, kStartTimeoutMs);
    ASSERT_TRUE(message) << "no message window";

    // Started by hand because command() returns only with the finished result, while this test
    // must look at the process while it is still waiting.
    QProcess add;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    add.setProcessEnvironment(env);
    add.start(dir.filePath(QStringLiteral("pellory")),
              {QStringLiteral("--add"), QStringLiteral("+30"), QStringLiteral("後で")});
    ASSERT_TRUE(add.waitForStarted(10000));
    // An answer that must not come can only be waited for a while: three seconds with the
    // message window up, which shows the clock is running and holding its table.
    EXPECT_FALSE(add.waitForFinished(3000)) << "answered while the message window was open";

    // Closing the message lets the clock go on, and only then can the waiting add get its answer.
    EXPECT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));
    ASSERT_TRUE(add.waitForFinished(kEventTimeoutMs));
    EXPECT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs));
    // Not its exit status: a copy that played a sound ends with the sanitizer's verdict on the
    // sound libraries in the sanitizer build.
    ASSERT_TRUE(clock.terminate());

    const Kuroba k = saved();
    QStringList messages;
    for (int i = 0; i < k.AlarmCount(); ++i) messages << k.Alarms[i].Message;
    // Comparing the whole list checks three things at once: the alarm that rang is gone, the late
    // add went in exactly once, and the default alarm is still last.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("後で"), QStringLiteral("来週の会議"),
                                     QStringLiteral("#defaultbeep")}));
}

TEST_F(CommandLineE2E, SnoozeFromTheKeyboardRegistersTheCopy) {
    writeSettings({once(CurrentDate() - 1.0 / 1440, "今鳴る")});
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    const auto message = clock.waitForWindow(IsMessageWindow, kStartTimeoutMs);
    ASSERT_TRUE(message) << "no message window";
    // Taken before the key is sent, so it is a lower bound for the moment of the press.
    const double pressedFrom = CurrentDate();
    ASSERT_TRUE(clock.closeWithKey(*message, "alt+s", kEventTimeoutMs));
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs));
    const CommandRun listed = command({QStringLiteral("--list")});
    // One line means the snoozed copy alone: the alarm that rang is no longer listed beside it.
    EXPECT_EQ(listed.out.count(QLatin1Char('\n')), 1) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("今鳴る")));
    ASSERT_TRUE(clock.terminate());  // its exit status: see above

    const Kuroba k = saved();
    // The copy and the default alarm.
    ASSERT_EQ(k.AlarmCount(), 2);
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("今鳴る"));
    EXPECT_EQ(k.Alarms[0].RepeatStep, 0);
    EXPECT_EQ(k.Alarms[0].EndTime, k.Alarms[0].RingTime);
    // Five full minutes after the press at the earliest, at the start of a minute.
    EXPECT_GE(k.Alarms[0].RingTime, pressedFrom + 5.0 / 1440 - 1e-9);
    // A press at 10:00:20 may ring no earlier than 10:05:20, and the next full minute is 10:06:00,
    // which is the start of the current minute plus six. The clock is read again here, so time
    // spent since the press only loosens this bound.
    EXPECT_LE(k.Alarms[0].RingTime, MinuteStart(CurrentDate()) + 6.0 / 1440 + 1e-9);
    // 1e-7 of a day is about 9 ms. It keeps a ring time that rounding left a hair under the minute
    // from being counted to the minute before.
    EXPECT_EQ(k.Alarms[0].RingTime, MinuteStart(k.Alarms[0].RingTime + 1e-7));
}

TEST_F(CommandLineE2E, AddWithNoCopyRunningChangesTheFileWithoutAWindowAndReleasesTheLock) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    const CommandRun r =
        command({QStringLiteral("--add"), QStringLiteral("23:30"), QStringLiteral("寝る"),
                 QStringLiteral("--repeat"), QStringLiteral("daily")},
                false);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    const Kuroba k = saved();
    EXPECT_EQ(countMessage(k, QStringLiteral("寝る")), 1);
    EXPECT_EQ(countMessage(k, QStringLiteral("来週の会議")), 1);
    // Adding must not push the default alarm from its last place.
    EXPECT_EQ(k.Alarms[k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));
    EXPECT_EQ(k.AlarmCount(), 3);

    // The command has ended, so its lock file must be gone, and the test then takes the same lock
    // itself to show that nothing still holds it.
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::lockPathFor(file("zanbel.ini"))));
    SingleInstance lock(file("zanbel.ini"));
    EXPECT_TRUE(lock.acquire());
    EXPECT_TRUE(lock.holdsLock());
}

TEST_F(CommandLineE2E, ListPrintsTheAlarmListsLinesFromTheFileAndFromARunningCopy) {
    // Written out of order on purpose: the file gets nine, two, five days, and the list must show
    // two, five, nine.
    writeSettings({once(CurrentDate() + 9, "九日後"), once(CurrentDate() + 2, "二日後"),
                   once(CurrentDate() + 5, "五日後")});
    // Worked out before the clock starts, so one text serves for both the offline and the running
    // listing.
    const QString expected = expectedList();
    // Guards the comparisons below, which would also hold if both sides were empty.
    ASSERT_EQ(expected.count(QLatin1Char('\n')), 3);
    EXPECT_TRUE(expected.indexOf(QStringLiteral("二日後")) <
                expected.indexOf(QStringLiteral("五日後")));

    const CommandRun offline = command({QStringLiteral("--list")}, false);
    EXPECT_EQ(offline.exitCode, 0) << offline.err.toStdString();
    EXPECT_EQ(offline.out, expected);

    ClockProcess clock(dir.path());
    std::optional<XWindow> window;
    ASSERT_NO_FATAL_FAILURE(startClock(clock, window));
    const CommandRun running = command({QStringLiteral("--list")});
    EXPECT_EQ(running.exitCode, 0) << running.err.toStdString();
    EXPECT_EQ(running.out, expected);
    ASSERT_NO_FATAL_FAILURE(stopClock(clock));
}

// The user's alarm is number 1 and the default alarm follows it in the table, so 2 is the number
// it would have if it were counted. The refusal must read the same offline and through a running
// clock.
TEST_F(CommandLineE2E, DeleteRefusesTheDefaultAlarm) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    const QByteArray before = contents(file("zanbel.ini"));
    // The default alarm is never listed, so its place is no number at all.
    const QString refusal =
        QStringLiteral("pellory: 番号 2 のアラームはありません（詳しくは pellory --help）\n");

    const CommandRun offline = command({QStringLiteral("--delete"), QStringLiteral("2")}, false);
    EXPECT_EQ(offline.exitCode, 2);
    EXPECT_EQ(offline.err, refusal);
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    ClockProcess clock(dir.path());
    std::optional<XWindow> window;
    ASSERT_NO_FATAL_FAILURE(startClock(clock, window));
    const CommandRun running = command({QStringLiteral("--delete"), QStringLiteral("2")});
    EXPECT_EQ(running.exitCode, 2);
    EXPECT_EQ(running.err, refusal);
    ASSERT_NO_FATAL_FAILURE(stopClock(clock));
    const Kuroba k = saved();
    // Checked after the shut-down, when the clock has had its chance to write: both records are
    // still there.
    EXPECT_EQ(k.AlarmCount(), 2);
    EXPECT_EQ(k.Alarms[1].Message, QStringLiteral("#defaultbeep"));
}

TEST_F(CommandLineE2E, ABadTimeLeavesTheFileByteForByte) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    const QByteArray before = contents(file("zanbel.ini"));
    // Equal bytes alone would not reveal a file that was written again with the same content; the
    // time stamp does.
    const QDateTime modified = QFileInfo(file("zanbel.ini")).lastModified();
    // Two different refusals: the first is no time of day at all, the second is well formed but
    // already past.
    for (const char* time : {"25:61", "2001-01-01 10:00"}) {
        const CommandRun r =
            command({QStringLiteral("--add"), QString::fromUtf8(time), QStringLiteral("x")}, false);
        EXPECT_EQ(r.exitCode, 2) << time;
        EXPECT_TRUE(r.out.isEmpty()) << time;
        // Only the beginning is compared, since the two refusals go on differently.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("pellory: 時刻「"))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << time;
        EXPECT_EQ(contents(file("zanbel.ini")), before) << time;
        EXPECT_EQ(QFileInfo(file("zanbel.ini")).lastModified(), modified) << time;
    }
    const CommandRun unknown = command({QStringLiteral("--snooze")}, false);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(
        unknown.err,
        QStringLiteral("pellory: 不明なオプションです: --snooze（詳しくは pellory --help）\n"));
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    // A running copy refuses it the same way and keeps its table.
    ClockProcess clock(dir.path());
    std::optional<XWindow> window;
    ASSERT_NO_FATAL_FAILURE(startClock(clock, window));
    // Both listings come from the clock's memory, so a refused add that still changed the table
    // would show here before it reached the file.
    const QString listed = command({QStringLiteral("--list")}).out;
    const CommandRun r =
        command({QStringLiteral("--add"), QStringLiteral("2001-01-01 10:00"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, QStringLiteral("pellory: 時刻「2001-01-01 10:00」はもう過ぎています"
                                    "（詳しくは pellory --help）\n"));
    EXPECT_EQ(command({QStringLiteral("--list")}).out, listed);
    ASSERT_NO_FATAL_FAILURE(stopClock(clock));
}

TEST_F(CommandLineE2E, HelpAndVersionNeedNoDisplay) {
    const CommandRun help = command({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--add 時刻 伝言文")));
    const CommandRun version = command({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("pellory ")));
    // No settings were written in this test, so a file here could only come from one of the two
    // commands.
    EXPECT_FALSE(QFileInfo::exists(file("zanbel.ini")));
}

TEST_F(CommandLineE2E, EveryConventionOfTheCommandLineFromTheOutside) {
    // Ends the complaints about the words of a command; the complaints about the display in the
    // last rows do not carry it.
    const QString hint = QStringLiteral("（詳しくは pellory --help）");
    // Needs at least one dot in the number: "pellory 1.2" matches, "pellory 1" does not. The
    // pattern has no end anchor, so more lines may follow.
    const QRegularExpression versionLine(QStringLiteral("^pellory \\d+(\\.\\d+)+\n"));
    const struct {
        QStringList words;
        bool withAlarm;  // one alarm of the user's besides the hidden default alarm
        Screen screen;
        int exitCode;
        // Checks on stdout and stderr rather than fixed texts. std::function also takes a member
        // function pointer and calls it on its argument, so &QString::isEmpty means that nothing
        // may be printed there.
        std::function<bool(const QString&)> out;
        std::function<bool(const QString&)> err;
    } cases[] = {
        {{QStringLiteral("-h")},
         true,
         Screen::None,
         0,
         [](const QString& o) { return o.startsWith(QStringLiteral("使い方: pellory")); },
         &QString::isEmpty},
        {{QStringLiteral("-V")},
         true,
         Screen::None,
         0,
         [&](const QString& o) { return versionLine.match(o).hasMatch(); },
         &QString::isEmpty},
        {{QStringLiteral("-v")},
         true,
         Screen::None,
         0,
         [&](const QString& o) { return versionLine.match(o).hasMatch(); },
         &QString::isEmpty},
        {{QStringLiteral("--version")},
         true,
         Screen::None,
         0,
         [&](const QString& o) {
             return versionLine.match(o).hasMatch() && o.contains(QStringLiteral("ペロリー"));
         },
         &QString::isEmpty},
        {{QStringLiteral("--add=+30"), QStringLiteral("電話"), QStringLiteral("--repeat=every:2h")},
         true,
         Screen::None,
         0,
         [](const QString& o) {
             // Number 1 again, because 30 minutes from now is earlier than the alarm a week ahead.
             return o.startsWith(QStringLiteral("1\t")) && o.contains(QStringLiteral("電話"));
         },
         &QString::isEmpty},
        {{QStringLiteral("--delete=1")},
         true,
         Screen::None,
         0,
         [](const QString& o) { return o.contains(QStringLiteral("来週の会議")); },
         &QString::isEmpty},
        {{QStringLiteral("--frobnicate")},
         true,
         Screen::None,
         2,
         &QString::isEmpty,
         [&](const QString& e) {
             return e == QStringLiteral("pellory: 不明なオプションです: --frobnicate") + hint +
                             QLatin1Char('\n');
         }},
        {{QStringLiteral("--list=2")},
         true,
         Screen::None,
         2,
         &QString::isEmpty,
         [&](const QString& e) {
             return e ==
                    QStringLiteral("pellory: --list は値を取りません") + hint + QLatin1Char('\n');
         }},
        // The hidden default alarm is the only record: no number names it.
        {{QStringLiteral("--delete"), QStringLiteral("1")},
         false,
         Screen::None,
         2,
         &QString::isEmpty,
         [&](const QString& e) {
             return e == QStringLiteral("pellory: 番号 1 のアラームはありません") + hint +
                             QLatin1Char('\n');
         }},
        {{QStringLiteral("--list")},
         false,
         Screen::None,
         0,
         [](const QString& o) { return o == QStringLiteral("アラームはありません\n"); },
         &QString::isEmpty},
        {{},
         true,
         Screen::None,
         1,
         &QString::isEmpty,
         [](const QString& e) {
             // With no words the program is to start as a clock. Lacking a display ends with 1,
             // while a wrong command ends with 2.
             return e == QStringLiteral(
                             "pellory: 表示先がありません: DISPLAY も WAYLAND_DISPLAY "
                             "も設定されていません\n");
         }},
        {{},
         true,
         Screen::Unreachable,
         1,
         &QString::isEmpty,
         [](const QString& e) {
             // The name of the display is not known here, so only the text around it is compared,
             // and the newline count keeps the message to one line.
             return e.startsWith(QStringLiteral("pellory: 表示先 :")) &&
                    e.endsWith(QStringLiteral("に接続できません\n")) &&
                    e.count(QLatin1Char('\n')) == 1;
         }},
    };
    // Without a display name that has no server behind it, the Unreachable row would not test what
    // it says.
    ASSERT_FALSE(UnservedDisplay().isEmpty());
    for (const auto& c : cases) {
        // Two rows have no words, so only the screen number tells them apart in a failure report.
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString() + " on screen " +
                     std::to_string(static_cast<int>(c.screen)));
        // Rows must not see each other's changes. After the --add row the week-ahead alarm would
        // be number 2, and --delete=1 would remove the wrong one.
        QFile::remove(file("zanbel.ini"));
        if (c.withAlarm) {
            writeSettings({once(CurrentDate() + 7, "来週の会議")});
        } else {
            // An empty list still leaves the hidden default alarm in the file.
            writeSettings({});
        }
        const QByteArray before = contents(file("zanbel.ini"));
        const CommandRun r = commandOn(c.words, c.screen);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(c.out(r.out)) << "stdout: " << r.out.toStdString();
        EXPECT_TRUE(c.err(r.err)) << "stderr: " << r.err.toStdString();
        // Rows that succeed are left out because --add and --delete do change the file.
        if (c.exitCode != 0) {
            EXPECT_EQ(contents(file("zanbel.ini")), before);
        }
    }
}

}  // namespace
