/*
 * Converts between date values (days since 1899-12-30, the time of day as a fraction) and calendar
 * fields, minute numbers and Qt's local date-times. Reading a value starts with roundedSeconds, so
 * the functions agree on the second it stands for; floor division then splits it, which also holds
 * before day 0. MakeDate and MakeTime build the two parts, which are added for a full value.
 */
#include "core/base/calendar.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;

// 1899-12-30 as a count of days since 1970-01-01.
constexpr int64_t kEpochOffset = -25569;
// Keep every date inside years -30000..30000 so that chrono's civil arithmetic stays valid.
constexpr double kMinDays = -11650000.0;
constexpr double kMaxDays = 11300000.0;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates towards zero; the step down makes -1 / 60 give -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Total seconds of a date value, rounded to the nearest second and kept in range.
int64_t roundedSeconds(double date) {
    // NaN becomes day 0 and infinities the nearest limit, because llround has no usable result for
    // them.
    if (!std::isfinite(date)) date = std::isnan(date) ? 0.0 : (date > 0 ? kMaxDays : kMinDays);
    if (date < kMinDays) date = kMinDays;
    if (date > kMaxDays) date = kMaxDays;
    return static_cast<int64_t>(std::llround(date * 86400.0));
}

int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    const year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    return sys_days{ymd}.time_since_epoch().count() - kEpochOffset;
}

}  // namespace

CalendarParts PartsOf(double date) {
    const int64_t secs = roundedSeconds(date);
    // The day comes from the rounded seconds, so 23:59:59.6 reads as 00:00:00 of the next day. For
    // -0.25 this gives day -1 and 18:00.
    const int64_t dayCount = floorDiv(secs, 86400);
    const int64_t secOfDay = floorMod(secs, 86400);
    const year_month_day ymd{sys_days{days{dayCount + kEpochOffset}}};
    CalendarParts p;
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = static_cast<int>(secOfDay / 3600);
    p.minute = static_cast<int>((secOfDay / 60) % 60);
    p.second = static_cast<int>(secOfDay % 60);
    return p;
}

int YearOf(double date) {
    return PartsOf(date).year;
}
int MonthOf(double date) {
    return PartsOf(date).month;
}
int DayOf(double date) {
    return PartsOf(date).day;
}
int HourOf(double date) {
    return PartsOf(date).hour;
}
int MinuteOf(double date) {
    return PartsOf(date).minute;
}

double MakeDate(int64_t y, int64_t m, int64_t d) {
    // Clamp absurd inputs so that chrono's int-based year stays valid.
    constexpr int64_t kLimit = 30000;
    // Counting in months lets a month outside 1..12 carry into the year: month 14 of 2023 becomes
    // February 2024, month 0 December 2022.
    const int64_t months = std::clamp<int64_t>(y, -kLimit, kLimit) * 12 +
                           std::clamp<int64_t>(m - 1, -kLimit * 12, kLimit * 12);
    const int64_t yy = std::clamp<int64_t>(floorDiv(months, 12), -kLimit, kLimit);
    const int64_t mm = floorMod(months, 12) + 1;
    const int64_t dd = std::clamp<int64_t>(d, -kLimit * 366, kLimit * 366);
    // Days are added to the first of the month, so day 0 is the last day of the month before.
    return static_cast<double>(daysFromCivil(yy, mm, 1) + (dd - 1));
}

double MakeTime(int64_t hour, int64_t minute, int64_t second) {
    return static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
}

int WeekdayOf(double date) {
    const int64_t dayCount = floorDiv(roundedSeconds(date), 86400);
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(floorMod(dayCount + 6, 7)) + 1;
}

int64_t MinuteNumber(double date) {
    return floorDiv(roundedSeconds(date), 60);
}

double DateOfMinuteNumber(int64_t minute) {
    // Minute -1 is day -1 plus 23:59, which MinuteNumber turns back into -1.
    return static_cast<double>(floorDiv(minute, 1440)) +
           MakeTime(floorMod(minute, 1440) / 60, floorMod(minute, 60), 0);
}

std::optional<int16_t> NthWeekdayOfMonth(double date, int n, int weekday) {
    const CalendarParts p = PartsOf(date);
    const int first = WeekdayOf(MakeDate(p.year, p.month, 1));
    // Days from the first of the month to the first such weekday. If the month starts on a
    // Wednesday (4), Monday (2) gives 5, so the second Monday is 5 + 7 + 1 = 13.
    const int offset = ((weekday - first) % 7 + 7) % 7;
    const int d = offset + (n - 1) * 7 + 1;
    // MakeDate rolls a missing fifth weekday into the next month, which the month comparison
    // detects.
    if (d < 1 || MonthOf(MakeDate(p.year, p.month, d)) != p.month) return std::nullopt;
    return static_cast<int16_t>(d);
}

int WeekOfMonth(double date) {
    return (DayOf(date) - 1) / 7 + 1;
}

double DateFromQDateTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Milliseconds stay in the fraction here, but QDateTimeFromDate rounds them to whole seconds.
    return MakeDate(d.year(), d.month(), d.day()) + (t.msecsSinceStartOfDay() / 1000.0) / 86400.0;
}

QDateTime QDateTimeFromDate(double date) {
    const CalendarParts p = PartsOf(date);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

double CurrentDate() {
    return DateFromQDateTime(QDateTime::currentDateTime());
}
