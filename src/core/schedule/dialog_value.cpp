/*
 * Carries the dialog's raw fields into one consistent value and splits that value back into the
 * fields to show. Both normalizers build a double of whole days plus the time as a fraction, test
 * it, and fall back to lastValue when it is refused. Dates are split by the calendar functions,
 * intervals by splitInterval in units of kMonthUnit.
 */
#include "core/schedule/dialog_value.h"

#include <algorithm>
#include <cmath>

#include "core/base/calendar.h"
#include "core/base/clock_options.h"
#include "core/base/clock_settings.h"
#include "core/schedule/rule_encoding.h"

namespace {

NormalizedInterval splitInterval(double v) {
    NormalizedInterval r;
    r.value = v;
    // Months come from the rounded value, days from the floor: 512 - 1/24 reads 1 month 1 day.
    r.months = static_cast<int>(std::nearbyint(v)) / kMonthUnit;
    // In the example above 512 rounds to 1 month while the floor is 511, so the difference is -1
    // and needs abs to read as 1 day.
    r.days = std::abs(static_cast<int>(std::floor(v)) - r.months * kMonthUnit);
    r.hour = HourOf(v);
    r.minute = MinuteOf(v);
    return r;
}

double clampInterval(double v) {
    // Tested first because clamp would let a NaN through, and converting that to int is undefined.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, 0.0, kMaxScheduleValue);
}

}  // namespace

NormalizedDate NormalizeDateFields(const DialogFields& f, double lastValue, double now,
                                   int firstYear, int lastYear) {
    double v = MakeDate(f.year, f.month, f.day) + MakeTime(f.hour, f.minute, 0);
    const int year = YearOf(v);
    // The year tested is that of the carried value, not f.year, as a carry can cross a year's end.
    // lastValue itself is not tested again, so a date already past can stand.
    if (v < now - kPastGrace || year < firstYear || year > lastYear) v = lastValue;
    const CalendarParts p = PartsOf(v);
    NormalizedDate r;
    r.value = v;
    r.year = p.year;
    r.month = p.month;
    r.day = p.day;
    r.hour = p.hour;
    r.minute = p.minute;
    r.dai = WeekOfMonth(v);
    r.yobi = WeekdayOf(v);
    return r;
}

DialogYears DialogYearsFor(double opened) {
    DialogYears years;
    // Dates the calendar can hold; anything else (a damaged file) keeps the usual years.
    if (!std::isfinite(opened) || opened < MakeDate(100, 1, 1) || opened >= MakeDate(10000, 1, 1))
        return years;
    // A date in 2250 gives 1990 .. 2250, one in 1985 gives 1985 .. 2200.
    const int y = YearOf(opened);
    years.first = std::min(years.first, y);
    years.last = std::max(years.last, y);
    return years;
}

NormalizedInterval NormalizeIntervalFields(const DialogFields& f, double lastValue) {
    NormalizedInterval r =
        splitInterval(clampInterval(PlainSchedule(f.month, f.day, f.hour, f.minute)));
    // 365 days and 24 hours carry to 366 days and are refused, while 364 days and 24 hours become
    // 365 and stand.
    if (r.days > kMaxIntervalDays) {
        r = splitInterval(clampInterval(lastValue));
        r.days = std::min(r.days, kMaxIntervalDays);  // only a damaged starting value gets here
    }
    return r;
}

QString HourCaption(const ClockSettings& settings, bool dateMode, int hour) {
    if (!dateMode) return QString::number(hour);
    if (HasOption(settings.OptionFlags, kOption24Hour))
        return settings.Hour24Text + QString::number(hour);
    if (hour < 12) return settings.AmText + QString::number(hour);
    // Shifting by one around the remainder keeps noon at 12: 12 gives 12, 13 gives 1, 23 gives 11.
    return settings.PmText + QString::number((hour - 1) % 12 + 1);
}

QString WeekdayName(int weekday) {
    static const char16_t* const kNames[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                             u"木曜日", u"金曜日", u"土曜日"};
    if (weekday < 1 || weekday > 7) return {};
    return QString::fromUtf16(kNames[weekday - 1]);
}
