/*
 * Tests the steps of start-up one by one and then together: building the program's paths, deriving
 * the window heights, putting the default alarm at the end of the table, and the loop that works
 * off alarms already due. Tables are filled through WorkAlarm and AddAlarm, and a scripted tick
 * with a fixed time takes the engine's place, so the rings do not depend on the real clock. The
 * last two tests run StartUp and SaveAtShutDown on a temporary directory, with a faked host and
 * prompter that record what they were asked to do.
 */
#include "core/store/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/program_start.h"
#include "support/faked_kuroba.h"
#include "support/scripted_prompter.h"

namespace {

// RingTime and EndTime are equal; fields not set here keep the defaults of AlarmRecord.
AlarmRecord alarmAt(double ringTime, const QString& message, const QString& sound = {}) {
    AlarmRecord a;
    a.RingTime = ringTime;
    a.EndTime = ringTime;
    a.Message = message;
    a.SoundFile = sound;
    return a;
}

// AddAlarm takes its record from k.WorkAlarm, so each call overwrites what stood there. A failing
// ASSERT_TRUE leaves just this helper, and the calling test runs on.
void append(Kuroba& k, const AlarmRecord& a) {
    k.WorkAlarm = a;
    ASSERT_TRUE(AddAlarm(k));
}

TEST(StartupPaths, DirectoryPrefixEndsWithOneSeparator) {
    const QString sep = QDir::separator();
    // The first directory gets the platform's separator; the others already end in one and must
    // come back unchanged. A closing backslash counts even where the platform's separator is a
    // slash, and the root must not become a double slash.
    const struct {
        QString dir, prefix;
    } cases[] = {
        {QStringLiteral("/opt/pellory"), QStringLiteral("/opt/pellory") + sep},
        {QStringLiteral("/opt/pellory/"), QStringLiteral("/opt/pellory/")},
        {QStringLiteral("C:\\Pellory\\"), QStringLiteral("C:\\Pellory\\")},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectoryPrefix(c.dir), c.prefix) << c.dir.toStdString();
}

TEST(StartupPaths, ManualAndSettingsFileLieInTheProgramDirectoryOfAFolderCopy) {
    Kuroba k;
    FixStartupPaths(k, QStringLiteral("/opt/pellory"));
    // Joined by hand and not with DirectoryPrefix, so that a mistake there cannot appear on both
    // sides of the comparison.
    const QString prefix = QStringLiteral("/opt/pellory") + QDir::separator();
    EXPECT_EQ(k.ProgramDir, prefix);
    EXPECT_EQ(k.ShippedDir, prefix);
    EXPECT_EQ(k.HelpFile,
              prefix + QStringLiteral("manual") + QDir::separator() + QStringLiteral("index.html"));
    EXPECT_EQ(k.SettingsPath, prefix + QStringLiteral("zanbel.ini"));
    EXPECT_EQ(SettingsFileOf(QStringLiteral("/opt/pellory")), k.SettingsPath);
}

TEST(StartupMetrics, CompactHeightIsMeasuredFromTheDateLine) {
    // Each expected height is 2.1 times the third number plus the fourth: 60 * 2.1 + 195 = 321,
    // and 100 * 2.1 + 200 = 410. The last row, 30 * 2.1 + 100, comes to a whole 163 and must not
    // drop to 162 when it becomes an integer.
    const struct {
        ClockMetricsAtLoad at;
        int32_t compact;
    } cases[] = {
        {{1350, 2235, 60, 195}, 321},  // the design layout
        {{1350, 2235, 100, 200}, 410},
        {{900, 1500, 0, 255}, 255},
        {{900, 1500, 30, 100}, 163},  // 163.0 after the sum
    };
    for (const auto& c : cases) {
        Kuroba k;
        StoreWindowMetrics(k, c.at);
        EXPECT_EQ(k.FullHeight, c.at.height);
        EXPECT_EQ(k.FullWidth, c.at.width);
        EXPECT_EQ(k.CompactHeight, c.compact) << c.at.dateTop << " " << c.at.dateHeight;
    }
}

TEST(DefaultAlarm, AddedWhenTheTableDoesNotEndWithIt) {
    const QString dir = QStringLiteral("/opt/pellory");
    const double soon = MakeDate(2030, 5, 1);
    // The marker counts when it is the whole message of the last record, in exactly this spelling.
    // The second row has its own sound file, which must survive. The third ends up with two marked
    // records, because one further up does not count.
    const struct {
        const char* name;
        std::vector<AlarmRecord> table;
        bool added;
    } cases[] = {
        {"empty table", {}, true},
        {"ends with the default alarm",
         {alarmAt(soon, QStringLiteral("x")),
          alarmAt(kLastDate, QStringLiteral("#defaultbeep"), QStringLiteral("/media/own.wav"))},
         false},
        {"default alarm not last",
         {alarmAt(soon, QStringLiteral("#defaultbeep")), alarmAt(soon + 1, QStringLiteral("x"))},
         true},
        {"marker followed by text", {alarmAt(kLastDate, QStringLiteral("#defaultbeepX"))}, true},
        {"marker in other letter case", {alarmAt(kLastDate, QStringLiteral("#DefaultBeep"))}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kuroba k;
        for (const auto& a : c.table) append(k, a);
        // Copied up to AlarmCount(), which bounds the records in use, so that the loop below can
        // show that the existing ones were neither changed nor moved.
        const std::vector<AlarmRecord> before(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount());
        EnsureDefaultAlarm(k, dir);
        const size_t expected = before.size() + (c.added ? 1 : 0);
        ASSERT_EQ(k.AlarmCount(), static_cast<int32_t>(expected));
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(k.Alarms[i], before[i]);
        if (!c.added) continue;
        const AlarmRecord& d = k.Alarms[k.AlarmCount() - 1];
        EXPECT_EQ(d.RingTime, kLastDate);
        EXPECT_EQ(d.EndTime, kLastDate);
        EXPECT_EQ(d.RepeatStep, 0);
        EXPECT_EQ(d.WeekdayMask, 0);
        EXPECT_EQ(d.BulletinPeriod, 0);
        EXPECT_EQ(d.GroupIndex, 0);
        EXPECT_EQ(d.Message, QStringLiteral("#defaultbeep"));
        EXPECT_EQ(d.SoundFile, dir + QDir::separator() + QStringLiteral("default.wav"));
    }
}

// Here the directory already ends in a separator, unlike in the table test above, and joining the
// file name must not add a second one.
TEST(DefaultAlarm, SoundFileHasOneSeparatorAfterTheDirectory) {
    Kuroba k;
    EnsureDefaultAlarm(k, QStringLiteral("/opt/pellory") + QDir::separator());
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].SoundFile,
              QStringLiteral("/opt/pellory") + QDir::separator() + QStringLiteral("default.wav"));
}

// A tick as the engine does it for the loop: fire and drop the first due alarm, or end
// catch-up mode when nothing is due.
struct ScriptedTick {
    // Dates count in days, so now - 0.5 in the test below is twelve hours earlier.
    double now = MakeDate(2030, 1, 1);
    std::vector<QString> fired;
    void operator()(Kuroba& k) {
        // Looks at the first record alone, so the table has to be in ring-time order: a due alarm
        // behind a later one would be missed.
        if (k.AlarmCount() >= 1 && k.Alarms[0].RingTime <= now) {
            // Copied out before the removal, after which index 0 holds the next alarm.
            fired.push_back(k.Alarms[0].Message);
            RemoveAlarmAt(k, 0);
        } else {
            k.StartupCatchUp = false;
        }
    }
};

TEST(StartupCatchUp, EveryDueAlarmRingsOnceThenTheLoopEnds) {
    Kuroba k;
    ScriptedTick tick;
    append(k, alarmAt(tick.now - 1, QStringLiteral("yesterday")));
    append(k, alarmAt(tick.now - 0.5, QStringLiteral("last night")));
    append(k, alarmAt(tick.now - 0.5, QStringLiteral("also last night")));
    append(k, alarmAt(tick.now + 7, QStringLiteral("next week")));
    k.StartupCatchUp = true;
    const int64_t ticks = RunStartupCatchUp(k, [&tick](Kuroba& kk) { tick(kk); });
    // Three ticks ring the three due alarms; the fourth finds next week's alarm not yet due and
    // clears the flag.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(tick.fired,
              (std::vector<QString>{QStringLiteral("yesterday"), QStringLiteral("last night"),
                                    QStringLiteral("also last night")}));
    EXPECT_FALSE(k.StartupCatchUp);
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("next week"));
}

TEST(StartupCatchUp, HeldBackAlarmEndsTheLoop) {
    Kuroba k;
    append(k, alarmAt(MakeDate(2029, 1, 1), QStringLiteral("due")));
    k.StartupCatchUp = true;
    int ticks = 0;
    const int64_t ran = RunStartupCatchUp(k, [&ticks](Kuroba& kk) {
        ++ticks;
        kk.AlarmHeldBack = true;  // the board is full: the alarm stays due
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ticks, 1);
    // The flag is still set, so it was AlarmHeldBack that ended the loop. Without that way out, an
    // alarm that stays due would be tried again and again.
    EXPECT_TRUE(k.StartupCatchUp);
}

// Damaged tables whose first alarm never moves on must not keep start-up waiting.
TEST(StartupCatchUp, AlarmThatNeverMovesOnCannotHangStartUp) {
    const struct {
        const char* name;
        int records;
        bool reappend;  // the tick puts the fired alarm back with the same ring time
    } cases[] = {
        {"tick that changes nothing", 1, false},
        {"same alarm appended again", 3, true},
        {"many records", 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kuroba k;
        for (int i = 0; i < c.records; ++i)
            append(k, alarmAt(MakeDate(2029, 1, 1), QStringLiteral("stuck")));
        k.StartupCatchUp = true;
        const bool reappend = c.reappend;
        // No tick here clears StartupCatchUp or shrinks the table, so the loop has to stop by a
        // limit of its own, which follows the number of records.
        const int64_t ran = RunStartupCatchUp(k, [reappend](Kuroba& kk) {
            if (!reappend) return;
            kk.WorkAlarm = kk.Alarms[0];
            RemoveAlarmAt(kk, 0);
            AddAlarm(kk);
            SortAlarms(kk);
        });
        // The lower bound gives every record its turn before the loop gives up; with 50 records,
        // 50 or 51 ticks pass.
        EXPECT_GE(ran, c.records);
        EXPECT_LE(ran, c.records + 1);
    }
}

TEST(StartUp, FirstStartLeavesOnlyTheDefaultAlarm) {
    QTemporaryDir dir;
    FakedKuroba faked;
    Kuroba& k = faked.k;
    FakeHost& host = faked.host;
    ScriptedTick tick;
    StartUp(k, dir.path(), {1350, 2235, 60, 195}, [&tick](Kuroba& kk) { tick(kk); });
    ASSERT_FALSE(host.topMostCalls.empty());
    EXPECT_TRUE(host.topMostCalls.front());
    EXPECT_EQ(k.ProgramDir, DirectoryPrefix(dir.path()));
    EXPECT_EQ(k.HelpFile, k.ProgramDir + QStringLiteral("manual") + QDir::separator() +
                              QStringLiteral("index.html"));
    EXPECT_EQ(k.CompactHeight, 321);
    EXPECT_FALSE(k.StartupCatchUp);
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("#defaultbeep"));
    EXPECT_EQ(k.Alarms[0].SoundFile, k.ProgramDir + QStringLiteral("default.wav"));
    // The default alarm rings at kLastDate, far after the tick's time, so catch-up ends without a
    // ring.
    EXPECT_TRUE(tick.fired.empty());
}

// The settings are written at the end; a write that fails is told, never silent.
TEST(ShutDown, SaveIsWrittenOrTheFailureTold) {
    QTemporaryDir dir;
    const struct {
        QString programDir;
        bool saved;
    } cases[] = {
        {dir.path(), true},
        {dir.filePath(QStringLiteral("no-such-dir")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir.toStdString());
        FakedKuroba faked;
        Kuroba& k = faked.k;
        ScriptedPrompter& prompter = faked.prompter;
        FixStartupPaths(k, c.programDir);
        EnsureDefaultAlarm(k, c.programDir);
        EXPECT_EQ(SaveAtShutDown(k), c.saved);
        // The directory starts empty, so the file can exist only if this save wrote it.
        EXPECT_EQ(QFileInfo::exists(k.SettingsPath), c.saved);
        if (c.saved) {
            EXPECT_TRUE(prompter.shown.isEmpty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_TRUE(prompter.shown[0].startsWith(
                QStringLiteral("設定ファイルを保存できませんでした。")));
            // Longer than the fixed opening sentence, so the message also says something about the
            // failure.
            EXPECT_GT(prompter.shown[0].size(),
                      QStringLiteral("設定ファイルを保存できませんでした。").size());
        }
    }
}

}  // namespace
