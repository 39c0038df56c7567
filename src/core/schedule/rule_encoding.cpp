/*
 * Packs repeat rules into schedule values and weekday masks, and unpacks the masks into boxes. A
 * schedule value is the months times kMonthUnit, plus either a day count or a weekday code, plus
 * the time as a fraction of a day. IsWeekdayRule tells the two kinds apart by the day code bits of
 * the whole part.
 */
#include "core/schedule/rule_encoding.h"

#include <algorithm>
#include <cmath>

#include "core/base/calendar.h"

namespace {
// The first bit of the turn boxes; bits 0 to 6 below it belong to the weekdays.
constexpr int kTurnBit = 7;
}

bool IsWeekdayRule(double step) {
    // A value beyond 32 bits is damaged, not a rule.
    const double whole = std::floor(step);
    // Written as a negation so that NaN, which fails every comparison, is refused too. The cast
    // below is undefined outside this range.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return false;
    return StepsByWeekdays(static_cast<int32_t>(whole) & kDayCodeBits);
}

double PlainSchedule(int months, int days, int hour, int minute) {
    return static_cast<double>(months * kMonthUnit + days) + MakeTime(hour, minute, 0);
}

double WeekdaySchedule(int months, int dai, int yobi, int hour, int minute) {
    // dai and yobi count from 1, with seven codes for each dai: dai 2 and yobi 3 give
    // kWeekdayRuleCode + 1 + 7 + 2.
    const int code = kWeekdayRuleCode + 1 + (dai - 1) * 7 + (yobi - 1);
    return static_cast<double>(months * kMonthUnit + code) + MakeTime(hour, minute, 0);
}

double MaskOfBoxes(const WeekdayBoxes& boxes) {
    double mask = 0;
    for (size_t i = 0; i < boxes.day.size(); ++i)
        if (boxes.day[i]) mask += std::ldexp(1.0, static_cast<int>(i));
    for (size_t k = 0; k < boxes.turn.size(); ++k)
        if (boxes.turn[k]) mask += std::ldexp(1.0, kTurnBit + static_cast<int>(k));
    return mask;
}

WeekdayBoxes BoxesOfMask(double mask) {
    const int32_t bits = MaskBits(mask);
    WeekdayBoxes boxes;
    for (size_t i = 0; i < boxes.day.size(); ++i) boxes.day[i] = (bits >> i) & 1;
    for (size_t k = 0; k < boxes.turn.size(); ++k) boxes.turn[k] = (bits >> (kTurnBit + k)) & 1;
    return boxes;
}

WeekdayBoxes BoxesOfDate(double base) {
    WeekdayBoxes boxes;
    // The calendar functions count from 1, the boxes from 0.
    boxes.turn[static_cast<size_t>(WeekOfMonth(base) - 1)] = true;
    boxes.day[static_cast<size_t>(WeekdayOf(base) - 1)] = true;
    return boxes;
}

// Needs at least one weekday and at least one turn; boxes ticked in only one group are not enough.
bool IsCompleteRule(const WeekdayBoxes& boxes) {
    const auto on = [](bool b) { return b; };
    return std::any_of(boxes.day.begin(), boxes.day.end(), on) &&
           std::any_of(boxes.turn.begin(), boxes.turn.end(), on);
}
