#include <gtest/gtest.h>

#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/engine/clock_tick.h"
#include "support/clock_fixture.h"
#include "support/wait_limits.h"

namespace {

using SleepingClock = ClockWindowTest;

// A clock with nothing to rotate or watch sleeps between minutes; whatever must be looked at
// on every tick, or an alarm coming near, brings the regular two-second pace back.
TEST_F(SleepingClock, SleepsWhileIdleAndKeepsThePaceWhileSomethingChangesEveryTick) {
    // The table holds only the default alarm, far away: the first aligned tick goes to sleep.
    QTRY_VERIFY_WITH_TIMEOUT(clock->isSleeping(), kEventTimeoutMs);
    EXPECT_FALSE(clock->Timer->isActive());
    EXPECT_EQ(clock->Timer->interval(), 2000);

    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"an alarm within its warm-up",
         [this] {
             AlarmRecord soon = k.Alarms[0];
             soon.Message = QStringLiteral("soon");
             soon.RingTime = CurrentDate() + 30.0 / 86400;
             k.Alarms.add(soon);
             SortAlarms(k);
         },
         [this] { k.Alarms.removeIf([](const AlarmRecord& a) { return a.Message == u"soon"; }); }},
        {"a notice rotating",
         [this] {
             k.board.BulletinCount = 1;
             k.board.BulletinText[0] = QStringLiteral("掲示");
             k.board.BulletinExpiry[0] = CurrentDate() + 1;
         },
         [this] { k.board.BulletinCount = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(clock->isSleeping());
        c.make();
        // Every change of the table or the settings shows the next alarm anew.
        RefreshNextAlarm(k);
        QTRY_VERIFY_WITH_TIMEOUT(clock->Timer->isActive(), kEventTimeoutMs);
        EXPECT_FALSE(clock->isSleeping());
        // Ticks go on at the regular pace while it lasts.
        QTest::qWait(2500);
        EXPECT_TRUE(clock->Timer->isActive());
        EXPECT_FALSE(clock->isSleeping());
        c.undo();
        RefreshNextAlarm(k);
        QTRY_VERIFY_WITH_TIMEOUT(clock->isSleeping(), kEventTimeoutMs);
    }
}

// A window that stops the clock (a message window) is not undone by the sleep, and the clock
// started again sleeps again after its next tick.
TEST_F(SleepingClock, AStoppedClockStaysStoppedUntilStartedAgain) {
    QTRY_VERIFY_WITH_TIMEOUT(clock->isSleeping(), kEventTimeoutMs);
    clock->stopTimer();
    EXPECT_FALSE(clock->isSleeping());
    RefreshNextAlarm(k);
    QTest::qWait(2500);
    EXPECT_FALSE(clock->isSleeping());
    EXPECT_FALSE(clock->Timer->isActive());
    clock->startTimer();
    QTRY_VERIFY_WITH_TIMEOUT(clock->isSleeping(), kEventTimeoutMs);
}

}  // namespace
