#pragma once
#include <cstdint>

#include "core/engine/repeat_step.h"

// The (n-th, weekday) pairs a WeekdayMask selects: bit w-1 of `weekdays` for weekday w
// (1 = Sunday), bit n-1 of `weeks` for the n-th occurrence in the month.
struct WeekdayPairs {
    uint8_t weekdays = 0;
    uint8_t weeks = 0;
    bool empty() const { return weekdays == 0 || weeks == 0; }
};

// The mask is read after rounding to a whole number; one outside the 32-bit range, or not a
// number, selects nothing.
WeekdayPairs WeekdayPairsOf(double mask);

// The plain calendar step from ring time r: months and days added with the carry of MakeDate,
// hours and minutes with the carry of MakeTime, seconds dropped.
double NextCalendarTime(double r, const RepeatStepParts& step);

// The first selected day after the ring day, searched month by month from the month that lies
// `step.months` after the ring month, then every `step.months + 1` months. The time of day is
// that of r plus the step's hours and minutes (wrapping at midnight). When the search reaches
// year 9000 without a match the first candidate month there is returned: the rule has no
// occurrence before the for-ever date.
//
// `cache`, when given, keeps what was learnt about the last month searched, so that stepping one
// rule through many occurrences works out each month once.
struct MonthFacts {
    int64_t month = -1;    // months since January of year 0; -1 = nothing kept yet
    double first = 0;      // the date value of its 1st
    int firstWeekday = 0;  // 1 = Sunday
    int length = 0;        // days
};
double NextWeekdaySetTime(double r, const RepeatStepParts& step, WeekdayPairs pairs,
                          MonthFacts* cache = nullptr);
