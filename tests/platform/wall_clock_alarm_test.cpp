/*
 * Checks, against the real system clock, that an alarm set for a time in epoch milliseconds
 * signals once and not early, that a second request replaces the first, and that cancelling stops
 * it. Signal spies count what the alarm emits, and their waits run the Qt event loop so that it
 * can emit at all.
 */
#include "platform/wall_clock_alarm.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include "support/wait_limits.h"

namespace {

TEST(WallClockAlarm, FiresOnceAtItsWallClockTimeAndNeverEarly) {
    struct Case {
        const char* name;
        int64_t inMs;
    };
    const Case cases[] = {{"shortly", 300}, {"already past", -5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallClockAlarm alarm;
        QSignalSpy due(&alarm, &WallClockAlarm::due);
        QSignalSpy set(&alarm, &WallClockAlarm::clockSet);
        const int64_t at = QDateTime::currentMSecsSinceEpoch() + c.inMs;
        alarm.wakeAt(at);
        EXPECT_TRUE(alarm.isArmed());
        ASSERT_TRUE(due.wait(kEventTimeoutMs));
        if (c.inMs > 0) {
            EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), at);
        }
        EXPECT_FALSE(alarm.isArmed());
        // A repeated signal within these 200 ms would raise the count above 1.
        QTest::qWait(200);
        EXPECT_EQ(due.count(), 1);
        EXPECT_EQ(set.count(), 0);
    }
}

TEST(WallClockAlarm, ALaterRequestReplacesTheEarlierAndCancelStopsIt) {
    WallClockAlarm alarm;
    QSignalSpy due(&alarm, &WallClockAlarm::due);
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    alarm.wakeAt(now + 100);
    alarm.wakeAt(now + 600);
    // After 400 ms the first time (100) has passed and the second (600) has not.
    QTest::qWait(400);
    EXPECT_EQ(due.count(), 0) << "the first request was replaced";
    ASSERT_TRUE(due.wait(kEventTimeoutMs));
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), now + 600);

    alarm.wakeAt(QDateTime::currentMSecsSinceEpoch() + 200);
    alarm.cancel();
    EXPECT_FALSE(alarm.isArmed());
    QTest::qWait(500);
    EXPECT_EQ(due.count(), 1);
}

}  // namespace
