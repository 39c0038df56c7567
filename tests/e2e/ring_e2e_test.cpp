/*
 * Runs the real clock through one ring of a daily alarm, from a start a few seconds before it is
 * due to a normal shut-down. The settings file is then loaded into a fresh state to check the
 * rescheduled alarm and the history line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"
#include "monitor_recording.h"
#include "support/audio_probe.h"

namespace {

TEST_F(ClockE2E, DailyAlarmDueSecondsAfterStartRingsAndIsSavedWithItsSuccessor) {
    // Without a sound server or parec only the check of the sound is left out; the rest still
    // runs.
    const bool withSound = !qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
                           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
    std::optional<MonitorRecording> monitor;
    // Recording begins before the clock starts, so the beginning of the ring cannot be missed.
    if (withSound) monitor.emplace(file("monitor.raw"));

    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock,
        [](double ring) {
            AlarmRecord daily = once(ring, "朝の会議です");
            daily.RepeatStep = 1;  // every day
            daily.EndTime = kForeverDate;
            return std::vector<AlarmRecord>{daily};
        },
        6);
    ASSERT_TRUE(due) << "no clock window before the ring";
    const double ring = *due;
    // The alarm was not due at start-up: the clock comes up alone and the ring follows.
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsMessageWindow(w));

    const auto message = clock.waitForWindow(IsMessageWindow, msUntil(ring) + kEventTimeoutMs);
    ASSERT_TRUE(message) << "the alarm did not ring";
    EXPECT_GE(CurrentDate(), ring);
    if (monitor) {
        ASSERT_TRUE(monitor->started());
        // The player starts asynchronously: the sound may follow the window by a moment.
        EXPECT_TRUE(WaitFor([&] { return Rms(monitor->samples()) > 30.0; }, kEventTimeoutMs))
            << "the ring was not heard";
    }
    // The alarm is rescheduled as this window closes, so it must go before the clock is ended.
    EXPECT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));

    // Only a normal end writes the settings file that is read next.
    ASSERT_TRUE(clock.terminate());
    FakedKuroba faked;
    Kuroba& after = faked.k;
    FixStartupPaths(after, dir.path());
    (void)LoadOwnSettingsFile(after);
    ASSERT_EQ(after.AlarmCount(), 2);
    const AlarmRecord& successor = after.Alarms[0];
    EXPECT_EQ(successor.Message, QStringLiteral("朝の会議です"));
    EXPECT_EQ(successor.RepeatStep, 1.0);
    // Times count in days: a ring at 45000.5 must come back at 45001.5, give or take a minute.
    EXPECT_LT(std::abs(successor.RingTime - (ring + 1)), MakeTime(0, 1, 0));
    EXPECT_EQ(after.Alarms[1].Message, QStringLiteral("#defaultbeep"));
    ASSERT_EQ(after.history.HistoryLines.size(), 1);
    EXPECT_TRUE(after.history.HistoryLines[0].contains(QStringLiteral("朝の会議です")))
        << after.history.HistoryLines[0].toStdString();
}

}  // namespace
