#pragma once
#include <array>
#include <cstdint>

#include "core/schedule/schedule_value.h"

// How the schedule editor writes a rule into an alarm (the value's layout is in
// schedule_value.h).

inline constexpr double kMaxScheduleValue = 32256;  // 63 months, no days, no time
// What the editor writes for "for ever": MakeDate(9999, 0, 0), 9998-11-30 00:00.
inline constexpr double kEditorForeverDate = 2958069.0;

bool IsWeekdayRule(double step);

// months x kMonthUnit + days (+ the time of day) for a plain interval or period.
double PlainSchedule(int months, int days, int hour, int minute);
// months x kMonthUnit + the day code 401 + (dai - 1) x 7 + (yobi - 1) (+ the time of day).
double WeekdaySchedule(int months, int dai, int yobi, int hour, int minute);

// The boxes of the weekday panel: day[i] is weekday i + 1 (0 = Sunday), turn[k] the (k+1)-th
// occurrence of a weekday within its month.
struct WeekdayBoxes {
    std::array<bool, 7> day{};
    std::array<bool, 5> turn{};
    bool operator==(const WeekdayBoxes&) const = default;
};

// day[i] is bit i, turn[k] bit 7 + k.
double MaskOfBoxes(const WeekdayBoxes& boxes);
WeekdayBoxes BoxesOfMask(double mask);
// The base date's own occurrence and weekday.
WeekdayBoxes BoxesOfDate(double base);
// A weekday rule needs at least one weekday and at least one occurrence.
bool IsCompleteRule(const WeekdayBoxes& boxes);
