#include "core/engine/tick_sleep.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/calendar.h"
#include "core/engine/tick_phase.h"
#include "support/fake_host.h"
#include "support/table_builder.h"

namespace {

constexpr double kSecond = 1.0 / 86400;
// 09:00:00 of January 1st, 2030 on the date scale and some whole minute of the wall clock.
const double kNine = DayAt(1);
constexpr int64_t kMinuteMs = int64_t{1893488400} * 1000;
constexpr int64_t kAfterTickMs = 20;
// The wait to the tick `ms` after the moment the delays are asked for.
constexpr int64_t wait(int64_t ms) {
    return ms + kTickLagMs - kAfterTickMs;
}

class TickSleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        k.host.use(host);
        FillTable(k, {QStringLiteral("G")}, {{"tomorrow", 0}});
        k.Alarms[0].RingTime = kNine + 86400 * kSecond;
    }
    // The delay just after the tick of `seconds` past 09:00 (kAfterTickMs later).
    int64_t delayAt(double seconds) {
        const double at = seconds + kAfterTickMs / 1000.0;
        return SleepingTickDelayMs(k, kNine + at * kSecond,
                                   kMinuteMs + static_cast<int64_t>(seconds * 1000) + kAfterTickMs);
    }

    FakeHost host;
    Kuroba k;
};

TEST_F(TickSleepTest, AnIdleClockSleepsToTheNextMinuteOnTheGrid) {
    struct Case {
        const char* name;
        double at;        // seconds past the minute
        int64_t delayMs;  // to 09:01:00 and the lag of every tick
    };
    const Case cases[] = {
        {"just after the minute", 0, wait(60000)}, {"mid-minute", 10, wait(50000)},
        {"off the grid", 33.5, wait(26500)},       {"the next tick is the minute's", 58, 0},
        {"an odd second before it", 59, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delayAt(c.at), c.delayMs);
    }
    k.Alarms.clear();
    EXPECT_EQ(delayAt(10), wait(50000)) << "a table with nothing in it";
}

TEST_F(TickSleepTest, WhatChangesEveryTickKeepsTheRegularPace) {
    struct Case {
        const char* name;
        std::function<void(Kuroba&, FakeHost&)> make;
    };
    const Case cases[] = {
        {"a notice rotating", [](Kuroba& kk, FakeHost&) { kk.board.BulletinCount = 1; }},
        {"a shared file watched",
         [](Kuroba& kk, FakeHost&) { kk.settings.SharedAlarmFile = QStringLiteral("/s/z.ini"); }},
        {"a calendar file looked at",
         [](Kuroba& kk, FakeHost&) { kk.options.calendarSource = QStringLiteral("/s/team.ics"); }},
        {"a calendar on the network",
         [](Kuroba& kk, FakeHost&) {
             kk.options.calendarSource = QStringLiteral("https://cal.example.org/team/");
         }},
        {"a ring held back", [](Kuroba& kk, FakeHost&) { kk.AlarmHeldBack = true; }},
        {"the drag title waiting to go",
         [](Kuroba&, FakeHost& h) { h.caption = QStringLiteral("この部分をつかんで移動"); }},
        {"the next alarm within its warm-up",
         [](Kuroba& kk, FakeHost&) { kk.Alarms[0].RingTime = kNine + 100 * kSecond; }},
        {"the next alarm due", [](Kuroba& kk, FakeHost&) { kk.Alarms[0].RingTime = kNine; }},
        {"the next alarm overdue",
         [](Kuroba& kk, FakeHost&) { kk.Alarms[0].RingTime = kNine - 3600 * kSecond; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        k.board.BulletinCount = 0;
        k.settings.SharedAlarmFile.clear();
        k.options.calendarSource.clear();
        k.AlarmHeldBack = false;
        host.caption.clear();
        ASSERT_GT(delayAt(10), 0);
        c.make(k, host);
        EXPECT_EQ(delayAt(10), 0);
    }
}

// The clock wakes for the warm-up of an alarm that rings early in the next minutes, so the
// warm-up and the ring keep their times.
TEST_F(TickSleepTest, TheWarmUpOfTheNextAlarmEndsTheSleepEarly) {
    struct Case {
        const char* name;
        double ringsAfter;  // seconds after 09:00:10
        int64_t delayMs;
    };
    const Case cases[] = {
        {"warm-up in ten seconds", 100, wait(10000)},
        {"warm-up at an odd second", 95.5, wait(6000)},
        {"warm-up after the minute", 160, wait(50000)},
        {"warm-up at the next tick", 91, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        k.Alarms[0].RingTime = kNine + (10 + c.ringsAfter) * kSecond;
        EXPECT_EQ(delayAt(10), c.delayMs);
    }
}

}  // namespace
