// A clock killed at random moments while it keeps changing a large table and writing the
// recovery file: what a start then finds is always a whole file, missing no change older than
// two seconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/recovery_keeper.h"
#include "core/store/recovery_file.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"

namespace {

// A hundred rounds in all, in two halves that each keep well inside a test's time limit.
constexpr int kRounds = 50;
constexpr int kLargeTable = 20000;
constexpr int kChangeEveryMs = 40;
constexpr qint64 kDurableAfterMs = 2000;

// In the child: changes the table every few milliseconds, logging each change's number and
// moment, until it is killed.
[[noreturn]] void changeUntilKilled(Kuroba& k, const QString& log) {
    RecoveryKeeper keeper(k);
    keeper.start();
    QFile out(log);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ::_exit(3);
    for (int n = 0;; ++n) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = k.WorkAlarm.EndTime = MakeDate(2040, 1, 1) + n * 0.001;
        k.WorkAlarm.Message = QStringLiteral("変更%1").arg(n);
        AddAlarm(k);
        SortAlarms(k);
        out.write(
            QStringLiteral("%1 %2\n").arg(n).arg(QDateTime::currentMSecsSinceEpoch()).toUtf8());
        const qint64 until = QDateTime::currentMSecsSinceEpoch() + kChangeEveryMs;
        while (QDateTime::currentMSecsSinceEpoch() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }
}

class RecoveryKillRounds : public ::testing::TestWithParam<unsigned> {};

TEST_P(RecoveryKillRounds, AKillAtAnyMomentLeavesAWholeFileWithEveryOlderChange) {
    FakedKuroba base;
    for (int i = 0; i < kLargeTable; ++i) {
        base.k.WorkAlarm = AlarmRecord{};
        base.k.WorkAlarm.RingTime = base.k.WorkAlarm.EndTime = MakeDate(2031, 1, 1) + i * 0.01;
        base.k.WorkAlarm.Message = QStringLiteral("大きな表の予定%1").arg(i);
        base.k.WorkAlarm.SoundFile = QStringLiteral("/home/user/音/ベル%1.wav").arg(i % 9);
        AddAlarm(base.k);
    }
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> killAfterMs(300, 2800);
    int roundsWithAFile = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        FixStartupPaths(base.k, dir.path());
        const QString log = dir.filePath(QStringLiteral("changes.log"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) changeUntilKilled(base.k, log);
        QThread::msleep(static_cast<unsigned long>(killAfterMs(random)));
        const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        // The changes that have been made long enough to be on disk.
        QSet<QString> durable;
        QFile changes(log);
        ASSERT_TRUE(changes.open(QIODevice::ReadOnly));
        for (const QByteArray& line : changes.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && fields[1].toLongLong() <= killedAt - kDurableAfterMs)
                durable.insert(QStringLiteral("変更") + QString::fromLatin1(fields[0]));
        }

        FakedKuroba next;
        FixStartupPaths(next.k, dir.path());
        const RecoveryTakeUp up = TakeUpRecoveryFile(next.k);
        if (up.outcome == RecoveryTakeUp::Outcome::None) {
            EXPECT_TRUE(durable.isEmpty()) << "no file, yet changes older than two seconds";
            continue;
        }
        ASSERT_EQ(up.outcome, RecoveryTakeUp::Outcome::TakenUp) << "a broken recovery file";
        ++roundsWithAFile;
        QSet<QString> found;
        for (const AlarmRecord& a : next.k.Alarms) found.insert(a.Message);
        EXPECT_GE(next.k.AlarmCount(), kLargeTable);
        for (const QString& change : durable)
            EXPECT_TRUE(found.contains(change)) << change.toStdString();
    }
    // Most kills come after the first write: the rounds did test files.
    EXPECT_GT(roundsWithAFile, kRounds / 2);
}

INSTANTIATE_TEST_SUITE_P(TwoHalves, RecoveryKillRounds, ::testing::Values(20261221u, 4242u));

}  // namespace
