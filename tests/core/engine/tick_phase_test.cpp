#include "core/engine/tick_phase.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// Wall-clock milliseconds of a local time on 2030-01-01.
int64_t At(int hour, int minute, int second, int ms) {
    return QDateTime(QDate(2030, 1, 1), QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

struct DelayCase {
    const char* name;
    int64_t now;
    int interval;
    int64_t tickAt;  // where the next tick must fall
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayToNextTickTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayToNextTickTest, LandsJustAfterAnEvenSecond) {
    const DelayCase& c = GetParam();
    EXPECT_EQ(c.now + DelayToNextTick(c.now, c.interval), c.tickAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayToNextTickTest,
    ::testing::Values(
        // A tick that came on time waits a whole interval for the next one.
        DelayCase{"OnTime", At(9, 0, 0, kTickLagMs), 2000, At(9, 0, 2, kTickLagMs)},
        // Started in an odd second: the next even one, not two seconds on.
        DelayCase{"StartedInAnOddSecond", At(8, 59, 59, 300), 2000, At(9, 0, 0, kTickLagMs)},
        DelayCase{"StartedLateInAnEvenSecond", At(8, 59, 58, 900), 2000, At(9, 0, 0, kTickLagMs)},
        // Just before the minute the tick still comes at the minute, not one grid step later.
        DelayCase{"JustBeforeTheMinute", At(8, 59, 59, 990), 2000, At(9, 0, 0, kTickLagMs)},
        // A slightly early wake-up does not tick twice for the same second.
        DelayCase{"WokenAMomentEarly", At(9, 0, 0, kTickLagMs - 2), 2000, At(9, 0, 2, kTickLagMs)},
        // The held-back interval keeps its length, on the grid.
        DelayCase{"HeldBackOnTime", At(9, 0, 0, kTickLagMs), 20000, At(9, 0, 20, kTickLagMs)},
        DelayCase{"HeldBackFromAnOddSecond", At(9, 0, 1, 500), 20000, At(9, 0, 20, kTickLagMs)},
        // A day boundary is nothing special.
        DelayCase{"AcrossMidnight", At(23, 59, 59, 100), 2000, At(0, 0, 0, kTickLagMs) + 86400000}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DelayToNextTick, EveryStartPointLandsOnTheGridWithinOneInterval) {
    const int64_t base = At(12, 0, 0, 0);
    for (int64_t offset = 0; offset < 4000; offset += 7) {
        const int64_t now = base + offset;
        const int delay = DelayToNextTick(now, 2000);
        EXPECT_GT(delay, 0) << offset;
        EXPECT_LE(delay, 2000 + 5) << offset;
        EXPECT_EQ(TickPhaseErrorMs(now + delay), 0) << offset;
    }
}

TEST(TickPhaseError, DistanceToTheNearestTick) {
    EXPECT_EQ(TickPhaseErrorMs(At(9, 0, 0, kTickLagMs)), 0);
    EXPECT_EQ(TickPhaseErrorMs(At(9, 0, 0, kTickLagMs + 30)), 30);
    EXPECT_EQ(TickPhaseErrorMs(At(9, 0, 0, kTickLagMs) - 30), 30);
    EXPECT_EQ(TickPhaseErrorMs(At(9, 0, 1, kTickLagMs)), 1000);
    // After a sleep of an odd number of seconds the running timer is a second off.
    EXPECT_GT(TickPhaseErrorMs(At(9, 0, 2, kTickLagMs) + 37 * 1000 + 250), kTickToleranceMs);
}

}  // namespace
