#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "support/child_process.h"

namespace {

QString settingsIn(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("zanbel.ini"));
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstLetsGo) {
    QTemporaryDir dir;
    SingleInstance first(settingsIn(dir));
    SingleInstance second(settingsIn(dir));
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::lockPathFor(settingsIn(dir))));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.holdsLock());
    first.release();
    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.holdsLock());
}

TEST(SingleInstance, RefusalLeavesTheSettingsFileAlone) {
    QTemporaryDir dir;
    SingleInstance first(settingsIn(dir));
    ASSERT_TRUE(first.acquire());
    SingleInstance second(settingsIn(dir));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(QFileInfo::exists(settingsIn(dir)));
}

TEST(SingleInstance, LockNextToTheSettingsFile) {
    EXPECT_EQ(SingleInstance::lockPathFor(QStringLiteral("/opt/pellory/zanbel.ini")),
              QStringLiteral("/opt/pellory/zanbel.lock"));
}

// A copy that died leaves its lock behind; the next start takes it over.
TEST(SingleInstance, LockOfADeadCopyIsTakenOver) {
    QTemporaryDir dir;
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();  // forgotten by QProcess once the child has ended
    ASSERT_TRUE(child.waitForFinished());

    QFile lock(SingleInstance::lockPathFor(settingsIn(dir)));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() +
               '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    SingleInstance next(settingsIn(dir));
    EXPECT_TRUE(next.acquire());
    EXPECT_TRUE(next.holdsLock());
}

// A lock file with no readable owner (cut off while it was written, emptied by a disk fault,
// overwritten) names no running copy and must not keep the program from starting, ever.
TEST(SingleInstance, ALockWithoutAReadableOwnerIsTakenOver) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", {}},
        {"garbage", "garbage"},
        {"a number only", "12345\n"},
        {"binary", QByteArray("\x00\xff\x13\x00\x7f", 5)},
        {"no number", "pid\npellory\nhost\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile lock(SingleInstance::lockPathFor(settingsIn(dir)));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(c.content);
        lock.close();
        for (int start = 0; start < 2; ++start) {
            SingleInstance instance(settingsIn(dir));
            EXPECT_TRUE(instance.acquire());
            EXPECT_TRUE(instance.holdsLock());
            EXPECT_TRUE(instance.cannotLockText().isEmpty());
            // While it runs, a second copy is still refused.
            SingleInstance second(settingsIn(dir));
            EXPECT_FALSE(second.acquire());
        }
    }
}

// The lock of a copy that runs is never taken away, even when its content was spoilt.
TEST(SingleInstance, ARunningCopysSpoiltLockStillRefusesASecondCopy) {
    QTemporaryDir dir;
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        SingleInstance running(settingsIn(dir));
        const char held = running.acquire() && running.holdsLock() ? 'y' : 'n';
        if (write(toParent[1], &held, 1) != 1) _exit(3);
        char c;
        if (read(toChild[0], &c, 1) != 1) _exit(3);  // runs until the parent is done
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        QFile lock(SingleInstance::lockPathFor(settingsIn(dir)));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("garbage");
    }
    SingleInstance second(settingsIn(dir));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.holdsLock());
    ASSERT_EQ(write(toChild[1], "q", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once it has ended, the next copy starts.
    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.holdsLock());
}

// Where no lock can be made, the program runs, but the user learns that nothing can be saved
// there.
TEST(SingleInstance, AFolderWithoutALockSaysTheSettingsCannotBeSavedThere) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone/zanbel.ini"));
    SingleInstance nowhere(missing);
    EXPECT_TRUE(nowhere.acquire());
    EXPECT_FALSE(nowhere.holdsLock());
    const QString text = nowhere.cannotLockText();
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("gone")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("設定をここに保存できません")));
    EXPECT_TRUE(text.contains(QStringLiteral("保存先のフォルダがありません。")));

    // A read-only folder, seen by a user other than root.
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const ChildOutcome child = RunInChild([&] {
        if (!BecomeUnprivileged({})) return QVariantMap{};
        SingleInstance readOnly(settingsIn(dir));
        const bool started = readOnly.acquire();
        return QVariantMap{{QStringLiteral("started"), started},
                           {QStringLiteral("locked"), readOnly.holdsLock()},
                           {QStringLiteral("text"), readOnly.cannotLockText()}};
    });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    ASSERT_TRUE(child.report.contains(QStringLiteral("started")));
    EXPECT_TRUE(child.report[QStringLiteral("started")].toBool());
    EXPECT_FALSE(child.report[QStringLiteral("locked")].toBool());
    const QString readOnlyText = child.report[QStringLiteral("text")].toString();
    EXPECT_TRUE(readOnlyText.contains(QStringLiteral("書き込む権限がありません。")))
        << readOnlyText.toStdString();

    // Where the lock is made, nothing is said.
    SingleInstance fine(settingsIn(dir));
    EXPECT_TRUE(fine.acquire());
    EXPECT_TRUE(fine.cannotLockText().isEmpty());
}

}  // namespace
