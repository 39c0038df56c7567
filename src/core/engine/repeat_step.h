#pragma once
#include <cstdint>

// How a RepeatStep value is read. The mode test rounds the low nine bits to nearest (halves to
// even) while the day count takes the whole part, so 400.4 is a 400-day step and 400.6 a
// weekday rule.
enum class RepeatMode {
    None,        // <= 0: rings at RingTime and, when EndTime is later, once more at EndTime
    Interval,    // 0 < step < 400: a fixed duration, used in whole minutes
    Calendar,    // >= 400, day code <= 400: months, days, hours and minutes
    WeekdaySet,  // >= 400, day code > 400: the selected pairs of WeekdayMask
};

struct RepeatStepParts {
    RepeatMode mode = RepeatMode::None;
    int64_t months = 0;  // calendar modes: whole part of step / kMonthUnit
    int64_t days = 0;    // plain calendar mode: the whole part's day code
    int hour = 0;        // calendar modes: the hours and minutes of the fraction
    int minute = 0;
};

// Month counts are kept below this so that the month arithmetic cannot overflow; a step this
// long already carries any date past the end of the calendar.
inline constexpr int64_t kMonthCountLimit = 1'000'000;

// A step that is not a finite number reads as mode None.
RepeatStepParts DecodeRepeatStep(double step);
