// Waking from suspend with the real program: a copy granted CAP_WAKE_ALARM (setcap, as the
// package's installation does) keeps one timerfd on CLOCK_REALTIME_ALARM armed for the next
// alarm less the warm-up lead; a copy without it says in --status why it cannot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <optional>

#include "clock_e2e_fixture.h"
#include "core/media/media_warm_up.h"

namespace {

constexpr uid_t kNobody = 65534;

// Seconds until the alarm-clock timer of process `pid` expires; 0 when it is disarmed; nothing
// when the process has no such timer.
std::optional<double> wakeTimerSecondsLeft(qint64 pid) {
    const QString base = QStringLiteral("/proc/%1/fdinfo/").arg(pid);
    for (const QString& fd : QDir(base).entryList(QDir::Files)) {
        QFile f(base + fd);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString info = QString::fromLatin1(f.readAll());
        if (!info.contains(QStringLiteral("clockid: 8"))) continue;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(it_value: \((\d+), (\d+)\))")).match(info);
        if (m.hasMatch()) return m.captured(1).toDouble() + m.captured(2).toDouble() / 1e9;
    }
    return std::nullopt;
}

class WakeE2E : public ClockE2E {
protected:
    void SetUp() override {
        ClockE2E::SetUp();
        if (IsSkipped()) return;
        if (::geteuid() != 0) GTEST_SKIP() << "granting a capability needs root";
        if (QStandardPaths::findExecutable(QStringLiteral("setcap")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "no setcap or setpriv";
        ASSERT_TRUE(runtime.isValid());
        // The copy runs as an ordinary user, who has the capability only through the file.
        for (const QString& path : {dir.path(), runtime.path()})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        writeLauncher();
    }

    // A script that runs the copy (with any words) as "nobody" in an environment of its own.
    void writeLauncher() {
        QFile launcher(file("as-nobody"));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        launcher.write(
            QStringLiteral("#!/bin/sh\nexec setpriv --reuid=%1 --regid=%1 --clear-groups "
                           "env HOME=%2 XDG_RUNTIME_DIR=%3 %2/pellory \"$@\"\n")
                .arg(kNobody)
                .arg(dir.path(), runtime.path())
                .toUtf8());
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void grant(bool withCapability) {
        const QString program = file("pellory");
        QProcess p;
        p.start(QStringLiteral("setcap"),
                withCapability ? QStringList{QStringLiteral("cap_wake_alarm+ep"), program}
                               : QStringList{QStringLiteral("-r"), program});
        ASSERT_TRUE(p.waitForFinished(10000));
        // "-r" on a file without capabilities fails harmlessly.
        if (withCapability) {
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
    }

    // Writes the settings file as "nobody" would own it.
    void settingsWith(const std::vector<AlarmRecord>& alarms) {
        writeSettings(alarms);
        // Not the program: a change of owner takes a file's capabilities away.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            if (name != QStringLiteral("pellory"))
                ::chown(QFile::encodeName(dir.filePath(name)).constData(), kNobody, kNobody);
    }

    QString run(const QStringList& words, int* exitCode = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), TestDisplay());
        p.setProcessEnvironment(env);
        p.start(file("as-nobody"), words);
        if (!p.waitForFinished(90000)) p.kill();
        if (exitCode) *exitCode = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void startClock(ClockProcess& clock) {
        clock.runInstead(file("as-nobody"), QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(clock.start());
        ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    }

    // Waits until the clock's wake timer expires at `epochSeconds`, within `tolerance` seconds
    // (0: until it is disarmed).
    static bool armedFor(const ClockProcess& clock, double epochSeconds, double tolerance = 62) {
        return WaitFor(
            [&] {
                const std::optional<double> left = wakeTimerSecondsLeft(clock.pid());
                if (!left) return false;
                if (epochSeconds == 0) return *left == 0;
                const double expires = QDateTime::currentMSecsSinceEpoch() / 1000.0 + *left;
                return std::abs(expires - epochSeconds) < tolerance;
            },
            kEventTimeoutMs);
    }
    // The start of the current minute plus `minutes`, less the warm-up lead, in epoch seconds:
    // when the timer should wake for "--add +minutes".
    static double wakeForMinutesAhead(int minutes) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        return static_cast<double>(now - now % 60 + minutes * 60 - kMediaWarmUpLeadSeconds);
    }

    QTemporaryDir runtime;
};

TEST_F(WakeE2E, WithTheCapabilityTheTimerFollowsTheNextAlarm) {
    grant(true);
    const double lead = kMediaWarmUpLeadSeconds;
    const double tomorrow = QDateTime::currentSecsSinceEpoch() + 86400 - lead;
    settingsWith({once(CurrentDate() + 1, "明日の会議")});
    ClockProcess clock(dir.path());
    startClock(clock);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(armedFor(clock, tomorrow)) << "not armed for tomorrow less the lead: "
                                           << wakeTimerSecondsLeft(clock.pid()).value_or(-1);

    int code = -1;
    const double earlier = wakeForMinutesAhead(30);
    run({QStringLiteral("--add"), QStringLiteral("+30"), QStringLiteral("早めの予定")}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(armedFor(clock, earlier))
        << "not re-armed for the earlier alarm: " << wakeTimerSecondsLeft(clock.pid()).value_or(-1);
    const QString status = run({QStringLiteral("--status")});
    EXPECT_TRUE(status.contains(QStringLiteral("起動中のペロリー: あり"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("次のアラーム: ")) &&
                status.contains(QStringLiteral("早めの予定")));
    EXPECT_TRUE(status.contains(QStringLiteral("に起こすよう設定済み"))) << status.toStdString();

    // Only the default alarm left: disarmed.
    for (int i = 0; i < 2; ++i) {
        run({QStringLiteral("--delete"), QStringLiteral("1")}, &code);
        ASSERT_EQ(code, 0);
    }
    EXPECT_TRUE(armedFor(clock, 0))
        << "still armed: " << wakeTimerSecondsLeft(clock.pid()).value_or(-1);
    EXPECT_TRUE(run({QStringLiteral("--status")}).contains(QStringLiteral("設定なし")));
    ASSERT_TRUE(clock.terminate());
}

TEST_F(WakeE2E, WithoutTheCapabilityStatusSaysWhyWakingIsNotAvailable) {
    grant(false);
    settingsWith({once(CurrentDate() + 1, "明日の会議")});
    // No copy running: what this executable could do.
    const QString alone = run({QStringLiteral("--status")});
    EXPECT_TRUE(alone.contains(QStringLiteral("起動中のペロリー: なし"))) << alone.toStdString();
    EXPECT_TRUE(alone.contains(QStringLiteral("明日の会議")));
    EXPECT_TRUE(alone.contains(QStringLiteral("スリープからの復帰: 使えません")));
    EXPECT_TRUE(alone.contains(QStringLiteral("CAP_WAKE_ALARM")));

    ClockProcess clock(dir.path());
    startClock(clock);
    if (HasFatalFailure()) return;
    const QString running = run({QStringLiteral("--status")});
    EXPECT_TRUE(running.contains(QStringLiteral("起動中のペロリー: あり")))
        << running.toStdString();
    EXPECT_TRUE(running.contains(QStringLiteral("setcap cap_wake_alarm+ep")));
    EXPECT_FALSE(wakeTimerSecondsLeft(clock.pid()).has_value());
    ASSERT_TRUE(clock.terminate());
}

}  // namespace
