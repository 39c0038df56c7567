#pragma once
#include <QString>

struct ClockSettings;

// The value fields of the date, time and repeat dialog as its scroll bars hold them, before the
// dialog has carried them into one consistent value.
struct DialogFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

// The years the date field can hold, and the day count an interval can hold.
inline constexpr int kFirstDialogYear = 1990;
inline constexpr int kLastDialogYear = 2200;
inline constexpr int kMaxIntervalDays = 365;
// A date-time this much before now still counts as now (seconds are not shown).
inline constexpr double kPastGrace = 59.0 / 86400.0;

struct NormalizedDate {
    double value = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int dai = 1;   // which occurrence of its weekday the date is within its month
    int yobi = 1;  // the weekday, 1 = Sunday
};

// A date and time, carried through the calendar. A result earlier than `now` less 59 seconds, or
// one outside the years the year field holds (firstYear .. lastYear), is refused: `lastValue`
// stands instead.
NormalizedDate NormalizeDateFields(const DialogFields& fields, double lastValue, double now,
                                   int firstYear = kFirstDialogYear,
                                   int lastYear = kLastDialogYear);

// The years the year field holds for a dialog opened on `opened`: 1990 .. 2200, widened to the
// opened date's year, so that a date from a file beyond them is shown and kept as it is.
struct DialogYears {
    int first = kFirstDialogYear;
    int last = kLastDialogYear;
};
DialogYears DialogYearsFor(double opened);

struct NormalizedInterval {
    double value = 0;
    int months = 0, days = 0, hour = 0, minute = 0;
};

// An interval or period: hours and minutes carry into days, the value is clamped to 0 .. 63
// months. A carry that would need a 366th day is refused: `lastValue` stands instead.
NormalizedInterval NormalizeIntervalFields(const DialogFields& fields, double lastValue);

// The text under the hour box: the plain number for intervals; for a date the 24-hour prefix or
// the morning/afternoon designator with the 12-hour number ("午前0", "午後12", "午後1").
QString HourCaption(const ClockSettings& settings, bool dateMode, int hour);

// "日曜日" .. "土曜日" for 1 .. 7.
QString WeekdayName(int weekday);
