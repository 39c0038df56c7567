/*
 * Splits a packed repeat step into a mode and its date and time parts, from which the recurrence
 * code computes an alarm's next ring.
 */
#include "core/engine/repeat_step.h"

#include <cmath>

#include "core/base/calendar.h"
#include "core/schedule/schedule_value.h"

RepeatStepParts DecodeRepeatStep(double step) {
    RepeatStepParts p;
    if (!std::isfinite(step) || step <= 0) return p;
    if (step < kWeekdayRuleCode) {
        p.mode = RepeatMode::Interval;
        // The parts stay zero here: stepInterval works from the raw step.
        return p;
    }
    const double dayCode = std::fmod(std::nearbyint(step), kMonthUnit);  // halves to even
    p.mode = StepsByWeekdays(dayCode) ? RepeatMode::WeekdaySet : RepeatMode::Calendar;
    const double months = std::floor(step / kMonthUnit);
    // Compared while still a double, because casting a value beyond the int64_t range is
    // undefined; larger counts become the limit.
    p.months = months < kMonthCountLimit ? static_cast<int64_t>(months) : kMonthCountLimit;
    p.days = static_cast<int64_t>(std::fmod(std::floor(step), kMonthUnit));
    const CalendarParts fraction = PartsOf(step);
    p.hour = fraction.hour;
    p.minute = fraction.minute;
    return p;
}
