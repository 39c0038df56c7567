#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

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

}  // namespace
