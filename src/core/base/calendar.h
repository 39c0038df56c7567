#pragma once
// Date values and calendar helpers. A date value is a double counting days since
// 1899-12-30 00:00 local time, with the time of day as the fraction (0.5 = noon).
#include <cstdint>
#include <optional>

class QDateTime;

struct CalendarParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The calendar parts of a date value, read from the value rounded to the nearest second.
// Values that are not finite, or lie far outside any calendar, read as the nearest limit.
CalendarParts PartsOf(double date);
int YearOf(double date);
int MonthOf(double date);
int DayOf(double date);
int HourOf(double date);
int MinuteOf(double date);

// Builds a date with carry: month 13 is January of the next year, month 0 December of the
// year before, day 0 the last day of the month before, day 32 of a 31-day month the 1st of
// the next month.
double MakeDate(int64_t year, int64_t month, int64_t day);
// A day fraction with carry: 24 hours and more give whole days; negatives count back.
double MakeTime(int64_t hour, int64_t minute, int64_t second);
// 1 = Sunday .. 7 = Saturday.
int WeekdayOf(double date);

// Whole minutes since 1899-12-30 00:00 (seconds dropped). Kept 64-bit so that damaged dates
// cannot overflow; callers that need the 32-bit range check it themselves.
int64_t MinuteNumber(double date);
double DateOfMinuteNumber(int64_t minute);

// The day of the month of the n-th such weekday (1 = Sunday) in the month of `date`; nothing
// when that month has none.
[[nodiscard]] std::optional<int16_t> NthWeekdayOfMonth(double date, int n, int weekday);
// Which occurrence of its weekday the date is within its month, 1..5.
int WeekOfMonth(double date);

// The first moment of year 9000: any date from here on means "for ever".
inline constexpr double kForeverDate = 2593224.0;  // MakeDate(9000, 1, 1)
// 9999-12-31 23:59:59, the ring time of the default alarm.
inline constexpr double kLastDate = 2958465.999988426;

double DateFromQDateTime(const QDateTime& when);
QDateTime QDateTimeFromDate(double date);
double CurrentDate();
