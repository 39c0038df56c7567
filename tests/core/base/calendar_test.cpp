/*
 * Checks a date value that is a double counting days from 1899-12-30, with the time of day as its
 * fraction. The tests build values with MakeDate and MakeTime, which carry out-of-range fields
 * over, and take them apart with PartsOf and the single-field readers. Minute numbers and weekdays
 * are derived from the same value, also for days before that start, where it is negative.
 */
#include "core/base/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// y, m and d go in, possibly out of range; ey, em and ed must come out. For 9999-0-0, month 0 is
// December 9998 and day 0 of that month is 30 November 9998.
struct DateCase {
    int64_t y, m, d;
    int ey, em, ed;
};

TEST(Calendar, MakeDateCarriesBothWays) {
    const DateCase cases[] = {
        {1997, 10, 23, 1997, 10, 23}, {1997, 13, 1, 1998, 1, 1},  {1997, 0, 1, 1996, 12, 1},
        {1997, 14, 1, 1998, 2, 1},    {1997, 3, 0, 1997, 2, 28},  {1996, 3, 0, 1996, 2, 29},
        {1997, 1, 32, 1997, 2, 1},    {1997, 4, 31, 1997, 5, 1},  {1997, 2, 31, 1997, 3, 3},
        {1996, 2, 31, 1996, 3, 2},    {1997, -11, 1, 1996, 1, 1}, {1997, 1, -30, 1996, 12, 1},
        {2000, 2, 29, 2000, 2, 29},   {1900, 2, 29, 1900, 3, 1},  {9999, 0, 0, 9998, 11, 30},
    };
    for (const auto& c : cases) {
        const CalendarParts p = PartsOf(MakeDate(c.y, c.m, c.d));
        EXPECT_EQ(p.year, c.ey) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(p.month, c.em) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(p.day, c.ed) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(Calendar, FixedPointsOfTheDateValue) {
    EXPECT_EQ(MakeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(MakeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(MakeDate(9000, 1, 1), kForeverDate);
    EXPECT_EQ(MakeDate(9999, 0, 0), 2958069.0);
    // Near three million a double moves in steps of about 4.7e-10, so the sum may miss the
    // constant by a step or two. One second is about 1.2e-5, far above the tolerance.
    EXPECT_NEAR(MakeDate(9999, 12, 31) + MakeTime(23, 59, 59), kLastDate, 1e-9);
    const CalendarParts last = PartsOf(kLastDate);
    EXPECT_EQ(last.year, 9999);
    EXPECT_EQ(last.hour, 23);
    EXPECT_EQ(last.minute, 59);
    EXPECT_EQ(last.second, 59);
}

TEST(Calendar, MakeTimeCarriesIntoDays) {
    EXPECT_DOUBLE_EQ(MakeTime(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(MakeTime(24, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(MakeTime(0, 60, 0), 1.0 / 24);
    EXPECT_DOUBLE_EQ(MakeTime(25, 30, 0), 1.0 + 1.5 / 24);
    // A negative hour counts back into the previous day.
    const CalendarParts p = PartsOf(MakeDate(2150, 1, 1) + MakeTime(-1, 0, 0));
    EXPECT_EQ(p.year, 2149);
    EXPECT_EQ(p.day, 31);
    EXPECT_EQ(p.hour, 23);
}

TEST(Calendar, PartsRoundToTheNearestSecond) {
    // A hair below midnight reads as the next day.
    const double almost = MakeDate(2000, 1, 1) - 0.4 / 86400.0;
    EXPECT_EQ(DayOf(almost), 1);
    EXPECT_EQ(HourOf(almost), 0);
    EXPECT_EQ(MinuteNumber(almost), MinuteNumber(MakeDate(2000, 1, 1)));
    // Rounding stops at the second: 09:05:59 stays in minute 5.
    EXPECT_EQ(MinuteOf(MakeDate(2000, 1, 1) + MakeTime(9, 5, 59)), 5);
}

TEST(Calendar, WeekdaysStartOnSunday) {
    EXPECT_EQ(WeekdayOf(0), 7);                       // 1899-12-30 was a Saturday
    EXPECT_EQ(WeekdayOf(MakeDate(1997, 10, 23)), 5);  // a Thursday
    EXPECT_EQ(WeekdayOf(MakeDate(1996, 12, 1)), 1);   // a Sunday
    // The value is -1 here, and a plain C++ remainder of it would be negative and fall outside 1
    // to 7.
    EXPECT_EQ(WeekdayOf(MakeDate(1899, 12, 29)), 6);  // before the epoch too
}

TEST(Calendar, MinuteNumbersRoundTrip) {
    for (double d : {0.0, 1.5, MakeDate(1997, 1, 31) + MakeTime(9, 0, 40),
                     MakeDate(5983, 1, 22) + MakeTime(23, 59, 0), MakeDate(1800, 6, 1) + 0.25}) {
        const int64_t m = MinuteNumber(d);
        EXPECT_EQ(MinuteNumber(DateOfMinuteNumber(m)), m);
        // The 40 seconds of the third value are lost on the way, so the date returns within a
        // minute rather than exactly.
        EXPECT_NEAR(DateOfMinuteNumber(m), d, 1.0 / 1440);
    }
    EXPECT_EQ(MinuteNumber(1.0 / 24), 60);
    // 127 more minutes reach the signed 32-bit maximum of 2147483647, so 23:59 on that day, tried
    // above, needs the 64-bit result.
    EXPECT_EQ(MinuteNumber(MakeDate(5983, 1, 22)), 2147483520LL);  // still a 32-bit number
}

TEST(Calendar, NthWeekdayOfMonth) {
    const double dec96 = MakeDate(1996, 12, 15);
    EXPECT_EQ(NthWeekdayOfMonth(dec96, 1, 1), 1);
    EXPECT_EQ(NthWeekdayOfMonth(dec96, 1, 7), 7);
    // December 1996 begins on a Sunday, so the fifth Sunday is 1 + 28 = 29 and the fifth Tuesday
    // is 31. A fifth Wednesday would be the 32nd, hence no value.
    EXPECT_EQ(NthWeekdayOfMonth(dec96, 5, 1), 29);
    EXPECT_EQ(NthWeekdayOfMonth(dec96, 5, 3), 31);
    EXPECT_EQ(NthWeekdayOfMonth(dec96, 5, 4), std::nullopt);
    // The 28 days of this February hold each weekday exactly four times.
    for (int w = 1; w <= 7; ++w)
        EXPECT_EQ(NthWeekdayOfMonth(MakeDate(1997, 2, 1), 5, w), std::nullopt);
}

TEST(Calendar, WeekOfMonth) {
    for (int d = 1; d <= 31; ++d) {
        const int expected = d <= 7 ? 1 : d <= 14 ? 2 : d <= 21 ? 3 : d <= 28 ? 4 : 5;
        EXPECT_EQ(WeekOfMonth(MakeDate(1997, 1, d)), expected) << d;
    }
}

TEST(Calendar, DamagedValuesDoNotBreakTheHelpers) {
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY), 1e300, -1e300}) {
        const CalendarParts p = PartsOf(bad);
        EXPECT_GE(p.month, 1);
        EXPECT_LE(p.month, 12);
        EXPECT_GE(WeekdayOf(bad), 1);
        EXPECT_LE(WeekdayOf(bad), 7);
    }
    EXPECT_TRUE(std::isfinite(MakeDate(INT64_MAX / 2, INT64_MIN / 2, INT64_MAX / 2)));
}

}  // namespace
