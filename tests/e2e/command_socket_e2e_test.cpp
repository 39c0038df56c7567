// The real program's socket and lock where folders are deep and commands are busy.
#include <gtest/gtest.h>

#include <QDir>

#include "clock_e2e_fixture.h"
#include "core/admin/command_line.h"
#include "platform/single_instance.h"

namespace {

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandSocketE2E : public ClockE2E {
protected:
    // Clock and commands must share this folder, since a command finds the clock through it. It
    // also keeps the tests out of the user's own runtime folder.
    QTemporaryDir runtime;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        return env;
    }

    CommandResult command(const QString& programDir, const QStringList& words) const {
        QProcess p;
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(programDir);
        p.start(QDir(programDir).filePath(QStringLiteral("pellory")), words);
        CommandResult r;
        // A command that hangs keeps exit code -1 and empty texts, which fails the checks on its
        // result.
        if (!p.waitForFinished(kStartTimeoutMs)) return r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
};

TEST_F(CommandSocketE2E, AClockInADeepFolderAnswersThroughTheRuntimeFolder) {
    ASSERT_TRUE(runtime.isValid());
    // A Unix socket path on Linux holds at most 108 bytes, so in a folder of 150 characters or
    // more the socket cannot be reached by a full path beside the settings file.
    QString deep = dir.path();
    while (deep.size() < 150) deep += QStringLiteral("/folder");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(ClockProcess::InstallProgram(deep));
    ClockProcess clock(deep);
    // Hands the clock the same runtime folder that command() gives to its processes.
    clock.runInstead(QDir(deep).filePath(QStringLiteral("pellory")), environment());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";

    const CommandResult added = command(deep, {QStringLiteral("--add"), QStringLiteral("+90"),
                                               QStringLiteral("深いフォルダの会議")});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    const CommandResult listed = command(deep, {QStringLiteral("--list")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("深いフォルダの会議")))
        << listed.out.toStdString();
    // The running copy answered: nothing was written to its settings file yet.
    EXPECT_FALSE(QFileInfo::exists(QDir(deep).filePath(QStringLiteral("zanbel.ini"))));
    // Qt counts sockets among the System entries. Looked at while the clock still runs, because
    // its socket need not outlive it.
    EXPECT_TRUE(QDir(runtime.path() + QStringLiteral("/pellory")).entryList(QDir::System).size() >
                0);
    ASSERT_TRUE(clock.terminate());
    EXPECT_EQ(clock.exitCode(), 0);
}

TEST_F(CommandSocketE2E, TheClockWaitsWhileACommandHoldsTheLock) {
    writeSettings({once(CurrentDate() + 3, "来週")});
    // The test itself takes the lock in the role of a command, so it decides how long the clock
    // has to wait.
    SingleInstance command(file("zanbel.ini"), LockOwner::Kind::Command);
    ASSERT_TRUE(command.acquire());
    ClockProcess clock(dir.path());
    clock.runInstead(file("pellory"), environment());
    ASSERT_TRUE(clock.start());
    // It does not give up while the command works.
    QThread::msleep(2000);
    EXPECT_TRUE(clock.running());
    // Alive but without a window: the clock has neither given up nor started without the lock.
    EXPECT_TRUE(clock.windows().isEmpty());
    command.release();
    EXPECT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    ASSERT_TRUE(clock.terminate());
    EXPECT_EQ(clock.exitCode(), 0);
}

TEST_F(CommandSocketE2E, AnOversizeCommandIsTooLong) {
    writeSettings({});
    const QByteArray before = contents(file("zanbel.ini"));
    // Linux allows about 128 KiB for one argument, so the program does start with this word and
    // has to refuse it itself. No clock runs, so the refusal does not depend on one.
    const CommandResult r = command(dir.path(), {QStringLiteral("--add"), QStringLiteral("+5"),
                                                 QString(70000, QLatin1Char('x'))});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              QStringLiteral("pellory: コマンドが長すぎます") + kHelpHint + QLatin1Char('\n'));
    // A command that is too long must not leave a shortened alarm in the file.
    EXPECT_EQ(contents(file("zanbel.ini")), before);
}

}  // namespace
