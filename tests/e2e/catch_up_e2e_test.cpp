/*
 * Starts the program with one alarm a day overdue and one a week ahead, and checks that the
 * overdue one rings before the clock window appears and holds it back until closed. It then ends
 * the program and reads the settings file it left.
 */
#include <gtest/gtest.h>

#include "clock_e2e_fixture.h"

namespace {

TEST_F(ClockE2E, AlarmDueYesterdayRingsDuringStartUpOneDueNextWeekDoesNot) {
    const double now = CurrentDate();
    // Dates count in days, so now - 1 is this time yesterday.
    writeSettings({once(now - 1, "昨日の会議"), once(now + 7, "来週の会議")});

    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    const auto message = clock.waitForWindow(IsMessageWindow, kStartTimeoutMs);
    ASSERT_TRUE(message) << "no message window";
    // The ring comes before the clock is shown.
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsClockWindow(w)) << w.id.toStdString();

    EXPECT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));
    const auto window = clock.waitForWindow(IsClockWindow, kStartTimeoutMs);
    ASSERT_TRUE(window) << "no clock window after the message";
    for (const XWindow& w : clock.windows()) EXPECT_FALSE(IsMessageWindow(w));

    ASSERT_TRUE(clock.terminate());

    FakedKuroba faked;
    Kuroba& after = faked.k;
    FixStartupPaths(after, dir.path());
    (void)LoadOwnSettingsFile(after);
    QStringList messages;
    for (int i = 0; i < after.AlarmCount(); ++i) messages << after.Alarms[i].Message;
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("来週の会議"), QStringLiteral("#defaultbeep")}));
    // One history line, for the alarm that rang; the one still ahead has left none.
    EXPECT_EQ(after.history.HistoryLines.size(), 1);
}

}  // namespace
