#include "core/engine/calendar_rules.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "core/base/calendar.h"
#include "core/base/floor_division.h"
#include "core/schedule/schedule_value.h"

WeekdayPairs WeekdayPairsOf(double mask) {
    const auto bits = static_cast<uint32_t>(MaskBits(mask));
    WeekdayPairs p;
    p.weekdays = static_cast<uint8_t>(bits & 0x7F);
    p.weeks = static_cast<uint8_t>((bits >> 7) & 0x1F);
    return p;
}

double NextCalendarTime(double r, const RepeatStepParts& step) {
    const CalendarParts rp = PartsOf(r);
    return MakeDate(rp.year, rp.month + step.months, rp.day + step.days) +
           MakeTime(int64_t{rp.hour} + step.hour, int64_t{rp.minute} + step.minute, 0);
}

namespace {

// January of year 9000 as a count of months.
constexpr int64_t kForeverMonth = int64_t{9000} * 12;

MonthFacts factsOf(int year, int month) {
    using namespace std::chrono;
    MonthFacts m;
    m.month = int64_t{year} * 12 + (month - 1);
    m.first = MakeDate(year, month, 1);
    // Day 0 (1899-12-30) was a Saturday; the first of a month is a whole day.
    m.firstWeekday = static_cast<int>(FloorMod(static_cast<int64_t>(m.first) + 6, 7)) + 1;
    const year_month_day_last end{std::chrono::year{year} /
                                  std::chrono::month{static_cast<unsigned>(month)} / last};
    m.length = static_cast<int>(static_cast<unsigned>(end.day()));
    return m;
}

// The smallest selected day of the month that is greater than `after`, or -1. The n-th
// weekday w falls on day (w - first weekday) mod 7 + 7(n - 1) + 1, as NthWeekdayOfMonth
// finds it: every selected day of the month is set in one bit mask, day d in bit d - 1.
int firstSelectedDay(const MonthFacts& m, WeekdayPairs pairs, int after) {
    // The weekdays turned so that bit j stands for the weekday of day j + 1.
    const unsigned shift = static_cast<unsigned>(m.firstWeekday - 1);
    const uint64_t week = ((pairs.weekdays >> shift) | (pairs.weekdays << (7 - shift))) & 0x7F;
    uint64_t days = 0;
    for (int n = 1; n <= 5; ++n) {
        if (pairs.weeks & (1u << (n - 1))) days |= week << (7 * (n - 1));
    }
    days &= (uint64_t{1} << m.length) - 1;                     // days past the month's end
    days &= ~((uint64_t{1} << std::clamp(after, 0, 63)) - 1);  // days up to `after`
    return days ? std::countr_zero(days) + 1 : -1;
}

}  // namespace

double NextWeekdaySetTime(double r, const RepeatStepParts& step, WeekdayPairs pairs,
                          MonthFacts* cache) {
    MonthFacts local;
    MonthFacts& kept = cache ? *cache : local;
    const CalendarParts rp = PartsOf(r);
    const int64_t hours = int64_t{rp.hour} + step.hour;
    const int64_t minutes = int64_t{rp.minute} + step.minute;
    const int64_t ringMonth = int64_t{rp.year} * 12 + (rp.month - 1);
    // When the time of day stays within the day, every candidate's year, month, hour and minute
    // follow from the month count alone, with no calendar conversion per month searched.
    const int64_t dayMinutes = hours * 60 + minutes;
    const bool withinDay = dayMinutes >= 0 && dayMinutes < 24 * 60;
    // Every round moves at least one month on and the search stops at year 9000.
    for (int64_t month = ringMonth + step.months;; month += step.months + 1) {
        // The candidate starts on the 1st: a ring day of 29..31 must not carry the search past
        // a shorter month.
        const int64_t searched = month < kForeverMonth ? month : kForeverMonth;
        const int after = month == ringMonth ? rp.day : 0;
        if (withinDay && searched < kForeverMonth) {
            if (kept.month != searched) {
                kept =
                    factsOf(static_cast<int>(searched / 12), static_cast<int>(searched % 12) + 1);
            }
            const int d = firstSelectedDay(kept, pairs, after);
            if (d > 0) return kept.first + (d - 1) + MakeTime(hours, minutes, 0);
            continue;
        }
        const double candidate = MakeDate(0, searched + 1, 1) + MakeTime(hours, minutes, 0);
        if (candidate >= kForeverDate) return candidate;
        const CalendarParts cp = PartsOf(candidate);
        const int d = firstSelectedDay(factsOf(cp.year, cp.month), pairs, after);
        if (d > 0) return MakeDate(cp.year, cp.month, d) + MakeTime(cp.hour, cp.minute, 0);
    }
}
