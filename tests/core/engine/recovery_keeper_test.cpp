// The recovery file follows every change of the state shortly after it: one write per burst of
// changes, none for a state already on disk, a failed write told once and retried.
#include "core/engine/recovery_keeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/admin/alarm_commands.h"
#include "core/admin/alarm_groups.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/engine/snooze.h"
#include "core/engine/tick_phase.h"
#include "core/notices/bulletin_board.h"
#include "core/notices/history.h"
#include "core/store/recovery_file.h"
#include "core/store/startup.h"
#include "support/child_process.h"
#include "support/faked_kuroba.h"
#include "support/wait_limits.h"

namespace {

// Has to match the name the keeper builds from the folder given to FixStartupPaths. With a wrong
// name, the check after the stop that no such file exists would pass for nothing.
const QString kRecovery = QStringLiteral("zanbel.ini.session");

// A running clock's state in a folder of its own, with a few alarms and the default alarm.
struct Clock {
    // The three alarms come with the default alarm, so a fresh clock holds four records; the
    // counts 5 and 54 in the tests below build on that.
    explicit Clock(const QString& dir, int alarms = 3) {
        FixStartupPaths(f.k, dir);
        // 08:00 on the day before the first alarm, so nothing is due until a test moves the host's
        // time.
        f.host.now = MakeDate(2030, 1, 1) + MakeTime(8, 0, 0);
        for (int i = 0; i < alarms; ++i) {
            f.k.WorkAlarm = AlarmRecord{};
            // Equal ring and end times make a one-time alarm, which leaves no successor once it
            // has rung. They fall at midnight on successive days from 2 January.
            f.k.WorkAlarm.RingTime = f.k.WorkAlarm.EndTime = MakeDate(2030, 1, 2 + i);
            f.k.WorkAlarm.Message = QStringLiteral("予定%1").arg(i);
            AddAlarm(f.k);
        }
        EnsureDefaultAlarm(f.k, dir);
        SortAlarms(f.k);
    }
    FakedKuroba f;
};

// What a start-up after a kill would find in the recovery file of `dir`.
struct Recovered {
    // Reads the file into a state of its own, so the check sees what is on disk and leaves the
    // running clock untouched.
    explicit Recovered(const QString& dir) {
        FixStartupPaths(f.k, dir);
        takeUp = TakeUpRecoveryFile(f.k);
    }
    bool whole() const { return takeUp.outcome == RecoveryTakeUp::Outcome::TakenUp; }
    FakedKuroba f;
    RecoveryTakeUp takeUp;
};

bool holdsMessage(const Kuroba& k, const QString& message) {
    return std::any_of(k.Alarms.begin(), k.Alarms.end(),
                       [&](const AlarmRecord& a) { return a.Message == message; });
}

// Runs the event loop until the keeper has written at least that many files and has nothing
// waiting. More writes also satisfy it, so a test that wants an exact number compares
// filesWritten() afterwards.
bool waitForWrites(const RecoveryKeeper& keeper, int writes) {
    return QTest::qWaitFor(
        [&] { return keeper.filesWritten() >= writes && !keeper.isChangePending(); },
        kEventTimeoutMs);
}

// One way the state can change, with the check that finds its trace. The check runs twice: it must
// fail on the file written at the start and hold on the one written after the change.
struct ChangePath {
    const char* name;
    std::function<void(Clock&)> change;
    std::function<bool(const Kuroba& recovered)> seen;
};

TEST(RecoveryKeeper, EveryPathOfChangeReachesTheFile) {
    const ChangePath paths[] = {
        {"command line add",
         [](Clock& c) {
             ASSERT_TRUE(AnswerRunningCopyCommand(
                 c.f.k, {QStringLiteral("--add"), QStringLiteral("+30"), QStringLiteral("会議")},
                 false));
         },
         [](const Kuroba& k) { return holdsMessage(k, QStringLiteral("会議")); }},
        {"command line delete",
         [](Clock& c) {
             // Number 1 is the earliest alarm of the sorted table, 予定0, so its message must be
             // gone afterwards.
             ASSERT_TRUE(AnswerRunningCopyCommand(
                 c.f.k, {QStringLiteral("--delete"), QStringLiteral("1")}, false));
         },
         [](const Kuroba& k) { return !holdsMessage(k, QStringLiteral("予定0")); }},
        {"a ring and its reschedule",
         [](Clock& c) {
             // Thirty seconds past the first alarm's midnight and almost a day before the second,
             // so this tick rings one alarm and adds one history line.
             c.f.host.now = MakeDate(2030, 1, 2) + MakeTime(0, 0, 30);
             Timer_Timer(c.f.k);
         },
         [](const Kuroba& k) {
             return !holdsMessage(k, QStringLiteral("予定0")) && k.history.HistoryLines.size() == 1;
         }},
        {"a snooze",
         [](Clock& c) { ASSERT_TRUE(RegisterSnooze(c.f.k, c.f.k.Alarms[1], c.f.host.now, 5)); },
         [](const Kuroba& k) { return k.AlarmCount() == 5; }},
        {"a notice posted",
         [](Clock& c) {
             ASSERT_TRUE(PostBulletin(c.f.k.board, *c.f.k.host, QStringLiteral("回覧"),
                                      MakeDate(2031, 1, 1)));
         },
         [](const Kuroba& k) {
             return k.board.BulletinCount == 1 && k.board.BulletinText[0] == QStringLiteral("回覧");
         }},
        {"a history line", [](Clock& c) { AppendRingLine(c.f.k, QStringLiteral("鳴った")); },
         [](const Kuroba& k) {
             return k.history.HistoryLines == QStringList{QStringLiteral("鳴った")};
         }},
        {"a group made", [](Clock& c) { ASSERT_TRUE(MakeGroup(c.f.k, QStringLiteral("仕事"))); },
         [](const Kuroba& k) { return k.Groups.contains(QStringLiteral("仕事")); }},
        {"the window moved",
         [](Clock& c) {
             // Only the host's position is set here, yet the check looks in the recovered
             // settings: the written file has to carry where the window is now.
             c.f.host.left = 4500;
             c.f.host.top = 3000;
             c.f.k.stateChanged.notify();  // what the window says after a move ends
         },
         [](const Kuroba& k) {
             return k.settings.WindowLeft == 4500.0f && k.settings.WindowTop == 3000.0f;
         }},
    };
    // A new folder, clock and keeper for each path, so the write count starts from zero and no
    // earlier change can satisfy a later check.
    for (const ChangePath& p : paths) {
        SCOPED_TRACE(p.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Clock clock(dir.path());
        // Declared after the clock, so it is destroyed before the state it was given.
        RecoveryKeeper keeper(clock.f.k);
        keeper.start();
        // The state as it stood at the start is written once.
        ASSERT_TRUE(waitForWrites(keeper, 1));
        // Shows that the check can fail. If it already held for the starting state, it would prove
        // nothing about the second write.
        ASSERT_FALSE(p.seen(Recovered(dir.path()).f.k));

        p.change(clock);
        // A failed ASSERT inside the lambda leaves just the lambda, so the test has to stop here
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(waitForWrites(keeper, 2));
        Recovered recovered(dir.path());
        ASSERT_TRUE(recovered.whole());
        EXPECT_TRUE(p.seen(recovered.f.k));
        // One write for the start and one for the change. A path that gives several notices for a
        // single change must still end in one write.
        EXPECT_EQ(keeper.filesWritten(), 2);
    }
}

TEST(RecoveryKeeper, ABurstOfChangesIsOneWriteAndNoChangeIsNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Clock clock(dir.path());
    RecoveryKeeper keeper(clock.f.k);
    keeper.start();
    ASSERT_TRUE(waitForWrites(keeper, 1));

    // Nothing in the loop waits between the commands, so the fifty changes form one burst.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(
            AnswerRunningCopyCommand(clock.f.k,
                                     {QStringLiteral("--add"), QStringLiteral("+%1").arg(i + 1),
                                      QStringLiteral("連続%1").arg(i)},
                                     false));
    ASSERT_TRUE(waitForWrites(keeper, 2));
    EXPECT_EQ(keeper.filesWritten(), 2);
    // Three alarms, the default alarm and the fifty added ones: the single write holds the end of
    // the burst, not a state from its middle.
    EXPECT_EQ(Recovered(dir.path()).f.k.AlarmCount(), 54);

    // Notices that change nothing the file holds write nothing.
    clock.f.k.stateChanged.notify();
    SortAlarms(clock.f.k);
    // Waits until the keeper has dealt with the notices; reading the count at once would miss a
    // write still to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.isChangePending(); }, kEventTimeoutMs));
    EXPECT_EQ(keeper.filesWritten(), 2);
}

TEST(RecoveryKeeper, NothingIsWrittenAfterItStopped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Clock clock(dir.path());
    RecoveryKeeper keeper(clock.f.k);
    keeper.start();
    ASSERT_TRUE(waitForWrites(keeper, 1));
    // Made just before the stop, so its write is still waiting. stop() has to drop it, or the
    // count below would be 2.
    AppendRingLine(clock.f.k, QStringLiteral("鳴った"));
    keeper.stop();  // the shut-down: the settings file gets the state now
    ASSERT_TRUE(RemoveRecoveryFile(clock.f.k));
    // A change after the stop must not start a new delay either.
    AppendRingLine(clock.f.k, QStringLiteral("もう一度"));
    QTest::qWait(2500);  // longer than any write delay: nothing may come
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(kRecovery)));
    EXPECT_EQ(keeper.filesWritten(), 1);
}

TEST(RecoveryKeeper, BuildingTheFileKeepsClearOfTheTicks) {
    // Change moments all round the two-second grid of the ticks.
    for (int64_t offset = 0; offset < kTickGridMs; offset += 7) {
        SCOPED_TRACE(offset);
        // The base is a whole multiple of 2000, so the offset is the change's place within the
        // two-second grid.
        const int64_t change = int64_t{1'800'000'000'000} + offset;
        const int delay = RecoveryWriteDelayMs(change);
        EXPECT_GE(delay, 1000);
        EXPECT_LE(delay, 1400);  // well within two seconds of the change
        // Not in the quarter second before a tick, nor in the first tenth after it.
        const int64_t at = change + delay;
        // Ticks come kTickLagMs after each grid line, hence the subtraction. The barred stretch,
        // 1750 to 2100 ms after a tick, is 350 ms wide, less than the 400 ms the delay may vary.
        // For a change 900 ms after a tick, a delay of 1000 would land at 1900, while 1200 reaches
        // 100 ms past the next tick.
        int64_t sinceTick = (at - kTickLagMs) % kTickGridMs;
        EXPECT_GE(sinceTick, 100) << "too soon after a tick";
        EXPECT_LE(sinceTick, kTickGridMs - 250) << "too close before a tick";
    }
}

TEST(RecoveryKeeper, ASpecialFileAtItsNameIsLeftAloneAndToldOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString recovery = dir.filePath(kRecovery);
    // Writing to a FIFO nobody reads would block; replacing it would destroy what is not ours.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recovery).constData(), 0600), 0);
    Clock clock(dir.path());
    RecoveryKeeper keeper(clock.f.k);
    keeper.start();
    EXPECT_FALSE(keeper.writeNow());
    AppendRingLine(clock.f.k, QStringLiteral("鳴った"));
    // The new history line gives the keeper a changed state to write, so this is a second refusal,
    // and the user must still have seen one message.
    EXPECT_FALSE(keeper.writeNow());
    EXPECT_EQ(keeper.filesWritten(), 0);
    EXPECT_EQ(clock.f.prompter.shown.size(), 1);
    // The name still exists and is still no regular file, so the FIFO was neither replaced nor
    // removed.
    EXPECT_TRUE(QFileInfo(recovery).exists() && !QFileInfo(recovery).isFile());
}

// A disk with no room: the old recovery file stays whole, the failure is told once however
// often it fails, the clock goes on, and the first change after room came back is written.
TEST(RecoveryKeeper, AFullDiskIsToldOnceAndRetried) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The child gathers its results in a map and the parent checks them, since an assertion
    // failing in another process would not reach this test's result.
    const ChildOutcome child = RunInChild([&] {
        if (!MountSmallDisk(dir.path(), 256 * 1024))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no tmpfs")}};
        Clock clock(dir.path(), 20);
        RecoveryKeeper keeper(clock.f.k);
        keeper.start();
        const bool first = keeper.writeNow();
        QFile file(dir.filePath(kRecovery));
        // An unreadable file gives an empty array. The parent therefore checks that this one is
        // not empty; otherwise two failed reads would compare as equal.
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        // Far more than the disk holds.
        QVariantList failures;
        // Each round adds 1500 records, so each call meets a state not yet on disk and has to try
        // again.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 1500; ++i) {
                clock.f.k.WorkAlarm = AlarmRecord{};
                clock.f.k.WorkAlarm.RingTime = MakeDate(2031, 1, 1) + i;
                clock.f.k.WorkAlarm.Message = QStringLiteral("とても長い伝言文の予定その%1-%2 ")
                                                  .arg(round)
                                                  .arg(i)
                                                  .repeated(4);
                AddAlarm(clock.f.k);
            }
            failures << keeper.writeNow();
        }
        QFile again(dir.filePath(kRecovery));
        const QByteArray after = again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
        again.close();
        // Room again: the table shrinks back, and the next change is written.
        clock.f.k.Alarms.removeIf(
            [](const AlarmRecord& a) { return a.Message.startsWith(QStringLiteral("とても")); });
        AppendRingLine(clock.f.k, QStringLiteral("空きができた"));
        // Called directly, so the retry does not depend on the write delay.
        const bool retried = keeper.writeNow();
        // Read inside the child, while the small disk is still mounted over the folder.
        Recovered recovered(dir.path());
        return QVariantMap{{QStringLiteral("first"), first},
                           {QStringLiteral("before"), before},
                           {QStringLiteral("after"), after},
                           {QStringLiteral("failures"), failures},
                           {QStringLiteral("shown"), clock.f.prompter.shown},
                           {QStringLiteral("retried"), retried},
                           {QStringLiteral("whole"), recovered.whole()},
                           {QStringLiteral("history"), recovered.f.k.history.HistoryLines}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    if (child.report.contains(QStringLiteral("skip"))) GTEST_SKIP() << "a small disk needs root";
    const QVariantMap& r = child.report;
    EXPECT_TRUE(r[QStringLiteral("first")].toBool());
    EXPECT_FALSE(r[QStringLiteral("before")].toByteArray().isEmpty());
    EXPECT_EQ(r[QStringLiteral("after")].toByteArray(), r[QStringLiteral("before")].toByteArray());
    EXPECT_EQ(r[QStringLiteral("failures")].toList(), (QVariantList{false, false, false}));
    const QStringList shown = r[QStringLiteral("shown")].toStringList();
    // Three failed writes, one message. This is an ASSERT because front() below needs a list that
    // is not empty.
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("ディスクの空きが足りません。")));
    EXPECT_TRUE(r[QStringLiteral("retried")].toBool());
    EXPECT_TRUE(r[QStringLiteral("whole")].toBool());
    // The line added after the failures is in the file, so the retry wrote the current state.
    EXPECT_EQ(r[QStringLiteral("history")].toStringList(),
              QStringList{QStringLiteral("空きができた")});
}

}  // namespace
