#pragma once
#include <cstdint>

// A schedule value (an alarm's RepeatStep, a notice's BulletinPeriod) is months x kMonthUnit
// + a day code in the low nine bits (kDayCodeBits) + a day fraction for hours and minutes.
// Repeat steps below kWeekdayRuleCode are plain intervals; day codes above it mark a weekday
// rule whose weekdays and weeks lie in the alarm's WeekdayMask.

inline constexpr int kMonthUnit = 512;
inline constexpr int kDayCodeBits = 511;
inline constexpr int kWeekdayRuleCode = 400;

// Stepping an alarm: only day codes above the rule code are weekday rules, so 400 itself is a
// step of 400 days.
constexpr bool StepsByWeekdays(double dayCode) {
    return dayCode > kWeekdayRuleCode;
}
// Listing an alarm, and reading the old format, already take 400 itself as a weekday rule.
constexpr bool ListsAsWeekdays(double dayCode) {
    return dayCode >= kWeekdayRuleCode;
}

// The mask as the 32-bit whole number it stands for, halves to even; a mask that is not a
// finite number within 32 bits has no bits.
int32_t MaskBits(double mask);
