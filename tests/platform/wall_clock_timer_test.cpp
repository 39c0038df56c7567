// The timer at a wall-clock time on both of its clocks: CLOCK_REALTIME, which the clock sleeps
// on between minutes, and CLOCK_REALTIME_ALARM, which wakes the machine. The wake timer is read
// as the kernel sees it: /proc/self/fdinfo shows the clock and the time it is armed for. Making
// one needs CAP_WAKE_ALARM; without it the timer says why.
#include "platform/wall_clock_timer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "support/child_process.h"
#include "support/wait_limits.h"

namespace {

TEST(SleepTimer, FiresOnceAtItsWallClockTimeAndNeverEarly) {
    struct Case {
        const char* name;
        int64_t inMs;
    };
    // A time 5 seconds in the past must still fire through the event loop. The check against
    // firing early is left out for it, since it would hold whatever the timer did.
    const Case cases[] = {{"shortly", 300}, {"already past", -5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallClockTimer alarm(CLOCK_REALTIME);
        QSignalSpy due(&alarm, &WallClockTimer::due);
        QSignalSpy set(&alarm, &WallClockTimer::clockSet);
        const int64_t at = QDateTime::currentMSecsSinceEpoch() + c.inMs;
        alarm.arm(at);
        EXPECT_TRUE(alarm.isArmed());
        // The wait runs the event loop, which delivers the signal; on a timeout the assertion ends
        // the test, so the later checks do not run on an alarm that is still pending.
        ASSERT_TRUE(due.wait(kEventTimeoutMs));
        if (c.inMs > 0) {
            EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), at);
        }
        EXPECT_FALSE(alarm.isArmed());
        QTest::qWait(200);
        EXPECT_EQ(due.count(), 1);
        // Arming for a past time must not be mistaken for a change of the system clock.
        EXPECT_EQ(set.count(), 0);
    }
}

TEST(SleepTimer, ALaterRequestReplacesTheEarlierAndCancelStopsIt) {
    WallClockTimer alarm(CLOCK_REALTIME);
    QSignalSpy due(&alarm, &WallClockTimer::due);
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    alarm.arm(now + 100);
    alarm.arm(now + 600);
    // Only the replaced time, 100 ms, has passed here; the one in force, 600 ms, is still ahead.
    QTest::qWait(400);
    EXPECT_EQ(due.count(), 0) << "the first request was replaced";
    ASSERT_TRUE(due.wait(kEventTimeoutMs));
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), now + 600);

    alarm.arm(QDateTime::currentMSecsSinceEpoch() + 200);
    alarm.disarm();
    EXPECT_FALSE(alarm.isArmed());
    // Waits well past the 200 ms of the disarmed request; the count must stay at the 1 from
    // before.
    QTest::qWait(500);
    EXPECT_EQ(due.count(), 1);
}

// The fdinfo of the descriptor of this process that is a timerfd on CLOCK_REALTIME_ALARM (8).
std::optional<QString> alarmTimerInfo() {
    const QStringList fds = QDir(QStringLiteral("/proc/self/fdinfo")).entryList(QDir::Files);
    for (const QString& fd : fds) {
        QFile f(QStringLiteral("/proc/self/fdinfo/") + fd);
        // Listing the directory takes a descriptor of its own, which is closed again by now, so an
        // entry can be gone when it is opened; it is passed over.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString info = QString::fromLatin1(f.readAll());
        // The first match wins, so a test must hold a single timer on this clock for the answer to
        // be about its own.
        if (info.contains(QStringLiteral("clockid: 8"))) return info;
    }
    return std::nullopt;
}

// it_value of a timerfd's fdinfo, in seconds from now ("it_value: (sec, nsec)").
std::optional<double> secondsToExpiry(const QString& info) {
    // The kernel gives the time left, not the time of day: "it_value: (3599, 500000000)" yields
    // 3599.5. Text without such a field yields nothing.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(it_value: \((\d+), (\d+)\))")).match(info);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toDouble() + m.captured(2).toDouble() / 1e9;
}

TEST(WakeTimer, IsArmedReArmedAndDisarmedAsTheKernelSeesIt) {
    WallClockTimer timer(CLOCK_REALTIME_ALARM);
    if (!timer.isAvailable())
        GTEST_SKIP() << "no CAP_WAKE_ALARM here: " << timer.unavailableReason().toStdString();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // From an hour to ten minutes to two hours: the second arm moves the pending time forward and
    // the third moves it back, so replacing is tried in both directions.
    const struct {
        const char* name;
        qint64 inSeconds;
    } arms[] = {
        {"an alarm in an hour", 3600}, {"an earlier one added", 600}, {"a later one", 7200}};
    for (const auto& a : arms) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(timer.arm(now + a.inSeconds * 1000));
        EXPECT_EQ(timer.armedFor(), now + a.inSeconds * 1000);
        const std::optional<QString> info = alarmTimerInfo();
        ASSERT_TRUE(info.has_value());
        const std::optional<double> left = secondsToExpiry(*info);
        ASSERT_TRUE(left.has_value()) << info->toStdString();
        // The times count from the one `now` taken before the loop, so the time left has shrunk by
        // however long the test has run; 30 seconds leave room for that.
        EXPECT_NEAR(*left, static_cast<double>(a.inSeconds), 30.0);
    }
    timer.disarm();
    EXPECT_FALSE(timer.armedFor().has_value());
    // The descriptor outlives the disarming, so it is still found; a timerfd that is not armed
    // reports zero seconds and zero nanoseconds.
    const std::optional<QString> info = alarmTimerInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->contains(QStringLiteral("it_value: (0, 0)"))) << info->toStdString();
}

TEST(WakeTimer, WithoutTheCapabilityItSaysWhy) {
    // An unprivileged child has no CAP_WAKE_ALARM (unless it runs as another user already).
    const ChildOutcome child = RunInChild([] {
        if (!BecomeUnprivileged({}))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("cannot drop privileges")}};
        // Made only after the privileges are gone, because the capability counts at the moment the
        // timer is made.
        WallClockTimer timer(CLOCK_REALTIME_ALARM);
        // The child has its own copy of the test's state, so a failed expectation there would not
        // reach this process. It sends back plain values and the parent judges them.
        return QVariantMap{
            {QStringLiteral("available"), timer.isAvailable()},
            {QStringLiteral("reason"), timer.unavailableReason()},
            {QStringLiteral("probe"), WallClockTimer::ProbeUnavailableReason(CLOCK_REALTIME_ALARM)},
            {QStringLiteral("armed"), timer.arm(QDateTime::currentMSecsSinceEpoch() + 60000)}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    // A skip report holds none of the keys read below, so this has to come first.
    if (child.report.contains(QStringLiteral("skip"))) GTEST_SKIP();
    // A missing key reads as false too; the checks of the reason's text show that the report was
    // really filled in.
    EXPECT_FALSE(child.report[QStringLiteral("available")].toBool());
    EXPECT_FALSE(child.report[QStringLiteral("armed")].toBool());
    const QString reason = child.report[QStringLiteral("reason")].toString();
    EXPECT_TRUE(reason.contains(QStringLiteral("CAP_WAKE_ALARM"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("setcap cap_wake_alarm+ep")));
    // The static probe must give the same text as a timer that failed to be made.
    EXPECT_EQ(child.report[QStringLiteral("probe")].toString(), reason);
}

}  // namespace
