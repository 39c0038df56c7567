#include "engine/calendar_rules.h"

#include <cmath>

#include "engine/calendar.h"

WeekdayPairs WeekdayPairsOf(double mask) {
    const double whole = RoundHalfEven(mask);
    if (!(whole >= INT32_MIN && whole <= INT32_MAX)) return {};
    const auto bits = static_cast<uint32_t>(static_cast<int32_t>(whole));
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

// The smallest selected day of the candidate's month that is greater than `after`, or -1.
// Days of a lower week always come before days of a higher one, so the first week with a
// match ends the search.
int firstSelectedDay(double candidate, WeekdayPairs pairs, int after) {
    for (int n = 1; n <= 5; ++n) {
        if (!(pairs.weeks & (1u << (n - 1)))) continue;
        int best = -1;
        for (int w = 1; w <= 7; ++w) {
            if (!(pairs.weekdays & (1u << (w - 1)))) continue;
            const int d = NthWeekdayOfMonth(candidate, n, w);
            if (d > after && (best < 0 || d < best)) best = d;
        }
        if (best > 0) return best;
    }
    return -1;
}

}  // namespace

double NextWeekdaySetTime(double r, const RepeatStepParts& step, WeekdayPairs pairs) {
    const CalendarParts rp = PartsOf(r);
    const int64_t hours = int64_t{rp.hour} + step.hour;
    const int64_t minutes = int64_t{rp.minute} + step.minute;
    const int64_t ringMonth = int64_t{rp.year} * 12 + (rp.month - 1);
    // Every round moves at least one month on and the search stops at year 9000.
    for (int64_t month = ringMonth + step.months;; month += step.months + 1) {
        // The candidate starts on the 1st: a ring day of 29..31 must not carry the search past
        // a shorter month.
        const int64_t searched = month < kForeverMonth ? month : kForeverMonth;
        const double candidate = MakeDate(0, searched + 1, 1) + MakeTime(hours, minutes, 0);
        if (candidate >= kForeverDate) return candidate;
        const CalendarParts cp = PartsOf(candidate);
        const int d = firstSelectedDay(candidate, pairs, month == ringMonth ? rp.day : 0);
        if (d > 0) return MakeDate(cp.year, cp.month, d) + MakeTime(cp.hour, cp.minute, 0);
    }
}
