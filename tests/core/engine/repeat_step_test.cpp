#include "core/engine/repeat_step.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/calendar.h"

namespace {

// The mode test rounds the step to the nearest whole number, halves to the even neighbour,
// before it takes the day code: a half day decides between a period and a weekday rule.
TEST(RepeatStep, TheModeTestRoundsHalvesToEven) {
    const struct {
        double step;
        RepeatMode mode;
    } cases[] = {
        {400.5, RepeatMode::Calendar},     // 400
        {401.5, RepeatMode::WeekdaySet},   // 402
        {402.5, RepeatMode::WeekdaySet},   // 402
        {400.49, RepeatMode::Calendar},    // 400
        {400.51, RepeatMode::WeekdaySet},  // 401
        {510.5, RepeatMode::WeekdaySet},   // 510
        {511.5, RepeatMode::Calendar},     // 512: day code 0
        {912.5, RepeatMode::Calendar},     // 912: one month, day code 400
        {913.5, RepeatMode::WeekdaySet},   // 914: one month, day code 402
        {1023.5, RepeatMode::Calendar},    // 1024: two months, day code 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(DecodeRepeatStep(c.step).mode, c.mode);
    }
}

TEST(RepeatStep, DecodesEveryMode) {
    const double t = MakeTime(9, 30, 0);
    const struct {
        double step;
        RepeatMode mode;
        int64_t months, days;
        int hour, minute;
    } cases[] = {
        {0, RepeatMode::None, 0, 0, 0, 0},
        {-1, RepeatMode::None, 0, 0, 0, 0},
        {1.0 / 24, RepeatMode::Interval, 0, 0, 0, 0},
        {399.99, RepeatMode::Interval, 0, 0, 0, 0},
        {400, RepeatMode::Calendar, 0, 400, 0, 0},
        {401, RepeatMode::WeekdaySet, 0, 401, 0, 0},
        // The mode test rounds, the day count takes the whole part.
        {400.4, RepeatMode::Calendar, 0, 400, 9, 36},
        {400.6, RepeatMode::WeekdaySet, 0, 400, 14, 24},
        {400.5, RepeatMode::Calendar, 0, 400, 12, 0},
        {401.5, RepeatMode::WeekdaySet, 0, 401, 12, 0},
        {511.6, RepeatMode::Calendar, 0, 511, 14, 24},
        {512, RepeatMode::Calendar, 1, 0, 0, 0},
        {514 + 184.0 / 1440, RepeatMode::Calendar, 1, 2, 3, 4},
        {430 + t, RepeatMode::WeekdaySet, 0, 430, 9, 30},
        {942 + t, RepeatMode::WeekdaySet, 1, 430, 9, 30},
        {63 * 512 + 365, RepeatMode::Calendar, 63, 365, 0, 0},
        {40000.0 * 512 + 17, RepeatMode::Calendar, 40000, 17, 0, 0},
    };
    for (const auto& c : cases) {
        const RepeatStepParts p = DecodeRepeatStep(c.step);
        EXPECT_EQ(p.mode, c.mode) << c.step;
        if (c.mode != RepeatMode::Calendar && c.mode != RepeatMode::WeekdaySet) continue;
        EXPECT_EQ(p.months, c.months) << c.step;
        EXPECT_EQ(p.days, c.days) << c.step;
        EXPECT_EQ(p.hour, c.hour) << c.step;
        EXPECT_EQ(p.minute, c.minute) << c.step;
    }
}

TEST(RepeatStep, DamagedStepsStayInRange) {
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)})
        EXPECT_EQ(DecodeRepeatStep(bad).mode, RepeatMode::None) << bad;
    const RepeatStepParts huge = DecodeRepeatStep(1e300);
    EXPECT_EQ(huge.months, kMonthCountLimit);
    EXPECT_GE(huge.days, 0);
    EXPECT_LT(huge.days, 512);
}

}  // namespace
