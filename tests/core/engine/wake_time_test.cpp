// The wake timer's target follows the table: the first alarm less the media warm-up lead, and
// nothing while only the default alarm is left.
#include "core/engine/wake_time.h"

#include <gtest/gtest.h>

#include "core/media/media_warm_up.h"
#include "support/ticking_clock.h"

namespace {

TEST(WakeTime, FollowsTheFirstAlarmLessTheWarmUpLead) {
    const double lead = MakeTime(0, 0, kMediaWarmUpLeadSeconds);
    TickingClock c;
    EXPECT_FALSE(WakeTimeOf(c.k.Alarms).has_value()) << "only the default alarm";
    EXPECT_EQ(AlarmToWakeFor(c.k.Alarms), nullptr);

    c.add({.ringTime = c.at(7, 30), .message = QStringLiteral("起きる")});
    ASSERT_TRUE(WakeTimeOf(c.k.Alarms).has_value());
    EXPECT_DOUBLE_EQ(*WakeTimeOf(c.k.Alarms), c.at(7, 30) - lead);
    EXPECT_NEAR((c.at(7, 30) - *WakeTimeOf(c.k.Alarms)) * 86400, 90, 1e-6);

    c.add({.ringTime = c.at(6, 0), .message = QStringLiteral("早起き")});
    EXPECT_DOUBLE_EQ(*WakeTimeOf(c.k.Alarms), c.at(6, 0) - lead);
    ASSERT_NE(AlarmToWakeFor(c.k.Alarms), nullptr);
    EXPECT_EQ(AlarmToWakeFor(c.k.Alarms)->Message, QStringLiteral("早起き"));

    // A time signal rings a sound too: the machine wakes for it as well.
    c.add({.ringTime = c.at(5, 0), .message = QStringLiteral("#timesignal時報")});
    EXPECT_DOUBLE_EQ(*WakeTimeOf(c.k.Alarms), c.at(5, 0) - lead);

    c.k.Alarms.removeIf(
        [](const AlarmRecord& a) { return a.Message != QStringLiteral("#defaultbeep"); });
    EXPECT_FALSE(WakeTimeOf(c.k.Alarms).has_value());
}

}  // namespace
