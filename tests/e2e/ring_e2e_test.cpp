#include <gtest/gtest.h>

#include <cmath>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"
#include "monitor_recording.h"
#include "support/audio_probe.h"

namespace {

bool IsMessageWindow(const XWindow& w) {
    return w.name == QStringLiteral("アラーム");
}

TEST_F(ClockE2E, DailyAlarmDueSecondsAfterStartRingsAndIsSavedWithItsSuccessor) {
    const bool withSound = !qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
                           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
    const double ring = CurrentDate() + MakeTime(0, 0, 6);
    AlarmRecord daily = once(ring, "朝の会議です");
    daily.RepeatStep = 1;  // every day
    daily.EndTime = kForeverDate;
    writeSettings({daily});

    std::optional<MonitorRecording> monitor;
    if (withSound) monitor.emplace(file("monitor.raw"));

    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    // The alarm was not due at start-up: the clock comes up alone and the ring follows.
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsMessageWindow(w));

    const auto message = clock.waitForWindow(IsMessageWindow, 20000);
    ASSERT_TRUE(message) << "the alarm did not ring";
    EXPECT_GE(CurrentDate(), ring);
    if (monitor) {
        ASSERT_TRUE(monitor->started());
        // The player starts asynchronously: the sound may follow the window by a moment.
        EXPECT_TRUE(WaitFor([&] { return Rms(monitor->samples()) > 30.0; }, 8000))
            << "the ring was not heard";
    }
    clock.key(*message, "Escape");
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const XWindow& w : clock.windows())
                if (IsMessageWindow(w)) return false;
            return true;
        },
        5000));

    ASSERT_TRUE(clock.signal(SIGTERM));
    ASSERT_TRUE(clock.waitForExit(10000));
    Kuroba after;
    FakeHost host;
    after.host.use(host);
    FixStartupPaths(after, dir.path());
    LoadSettingsFile(after, after.SettingsPath);
    ASSERT_EQ(after.AlarmCount(), 2);
    const AlarmRecord& successor = after.Alarms[0];
    EXPECT_EQ(successor.Message, QStringLiteral("朝の会議です"));
    EXPECT_EQ(successor.RepeatStep, 1.0);
    EXPECT_LT(std::abs(successor.RingTime - (ring + 1)), MakeTime(0, 1, 0));
    EXPECT_EQ(after.Alarms[1].Message, QStringLiteral("#defaultbeep"));
    ASSERT_EQ(after.history.HistoryLines.size(), 1);
    EXPECT_TRUE(after.history.HistoryLines[0].contains(QStringLiteral("朝の会議です")))
        << after.history.HistoryLines[0].toStdString();
}

}  // namespace
