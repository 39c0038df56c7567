/*
 * Pins the Japanese texts for clock times, dates, alarm times and weekdays. The formatters take
 * date values, and those that show a clock time also take a Kuroba, whose OptionFlags bit 0 picks
 * the 24-hour display. An alarm text joins the long date and the clock time, until a far date
 * turns it into a fixed phrase. Values are rounded to the second before they are split into
 * fields, so date and hour agree around midnight.
 */
#include "core/base/display_formats.h"

#include <gtest/gtest.h>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

// Adds a count of days and a fraction of a day, which together are the value the formatters read.
double At(int y, int mo, int d, int h, int mi, int s = 0) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

struct ClockCase {
    int hour, minute;
    bool hour24;
    const char* text;
};

TEST(DisplayFormats, ClockTimeIn24And12HourDisplays) {
    // The hour has no leading zero and the minute has two digits. The 12-hour display shows the
    // hour modulo 12, so midnight is 午前0時, noon is 午後0時 and 23:59 is 午後11時59分.
    const ClockCase cases[] = {
        {0, 5, true, "0時05分"},         {9, 5, true, "9時05分"},
        {12, 0, true, "12時00分"},       {21, 5, true, "21時05分"},
        {23, 59, true, "23時59分"},      {0, 5, false, "午前0時05分"},
        {0, 30, false, "午前0時30分"},   {9, 5, false, "午前9時05分"},
        {11, 59, false, "午前11時59分"}, {12, 0, false, "午後0時00分"},
        {12, 30, false, "午後0時30分"},  {13, 5, false, "午後1時05分"},
        {23, 59, false, "午後11時59分"},
    };
    for (const auto& c : cases) {
        Kuroba k;
        k.settings.OptionFlags = c.hour24 ? 1 : 0;
        EXPECT_EQ(FormatClockTime(k, At(1997, 10, 23, c.hour, c.minute)), QString::fromUtf8(c.text))
            << c.hour << ":" << c.minute << (c.hour24 ? " 24h" : " 12h");
    }
}

TEST(DisplayFormats, ClockTimeReadsOnlyBitZeroAndIgnoresDesignatorSettings) {
    Kuroba k;
    // 6 sets bits 1 and 2, and the 7 further down adds bit 0, the one change that turns 午後3時07分
    // into 15時07分.
    k.settings.OptionFlags = 6;  // other option bits leave the 12-hour display on
    k.settings.AmText = QStringLiteral("AM");
    k.settings.PmText = QStringLiteral("PM");
    EXPECT_EQ(FormatClockTime(k, At(2001, 2, 3, 15, 7)), QStringLiteral("午後3時07分"));
    k.settings.OptionFlags = 7;
    EXPECT_EQ(FormatClockTime(k, At(2001, 2, 3, 15, 7)), QStringLiteral("15時07分"));
}

TEST(DisplayFormats, SecondsNeverShowAndRoundToTheNearestSecond) {
    Kuroba k;
    k.settings.OptionFlags = 1;
    // 59 seconds do not push the minute up to 08.
    EXPECT_EQ(FormatClockTime(k, At(2001, 2, 3, 8, 7, 59)), QStringLiteral("8時07分"));
    // 11:59:59.6 is noon once rounded to the second, and so is the date that goes with it.
    const double almostNoon = At(2001, 2, 3, 11, 59, 59) + 0.6 / 86400.0;
    EXPECT_EQ(FormatClockTime(k, almostNoon), QStringLiteral("12時00分"));
    const double almostMidnight = At(2001, 2, 3, 23, 59, 59) + 0.6 / 86400.0;
    // 23:59:59.6 on Saturday the 3rd rounds up into the 4th, and the weekday has to move to Sunday
    // with it.
    EXPECT_EQ(FormatLongDate(almostMidnight), QStringLiteral("2001年2月4日 日曜日"));
    EXPECT_EQ(FormatMonthDayWeekday(almostMidnight), QStringLiteral("2/4日"));
}

struct DateCase {
    int y, m, d;
    const char* longText;
    const char* shortText;
};

TEST(DisplayFormats, LongDateAndMonthDayWeekdayForEveryWeekday) {
    const DateCase cases[] = {
        {1997, 10, 19, "1997年10月19日 日曜日", "10/19日"},
        {1997, 10, 20, "1997年10月20日 月曜日", "10/20月"},
        {1997, 10, 21, "1997年10月21日 火曜日", "10/21火"},
        {1997, 10, 22, "1997年10月22日 水曜日", "10/22水"},
        {1997, 10, 23, "1997年10月23日 木曜日", "10/23木"},
        {1997, 10, 24, "1997年10月24日 金曜日", "10/24金"},
        {1997, 10, 25, "1997年10月25日 土曜日", "10/25土"},
        {2004, 1, 5, "2004年1月5日 月曜日", "1/5月"},
        {8999, 12, 31, "8999年12月31日 火曜日", "12/31火"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longText);
        // An afternoon time shows that the time of day leaves the date texts unchanged.
        const double t = At(c.y, c.m, c.d, 13, 5);
        EXPECT_EQ(FormatLongDate(t), QString::fromUtf8(c.longText));
        EXPECT_EQ(FormatMonthDayWeekday(t), QString::fromUtf8(c.shortText));
    }
}

struct AlarmTimeCase {
    double t;
    const char* text;
};

TEST(DisplayFormats, AlarmTimeTurnsToForEverFromYear9000) {
    Kuroba k;
    // The phrase starts at kForeverDate itself, 9000-01-01 00:00; one minute earlier still prints
    // in full. MakeDate(9999, 0, 0) is 30 November 9998 and so lies well past it.
    const AlarmTimeCase cases[] = {
        {At(1997, 10, 23, 13, 5), "1997年10月23日 木曜日 午後1時05分"},
        {At(8999, 12, 31, 23, 59), "8999年12月31日 火曜日 午後11時59分"},
        {kForeverDate - 1.0 / 1440, "8999年12月31日 火曜日 午後11時59分"},
        {kForeverDate, "永遠に"},
        {kForeverDate + 1.0 / 1440, "永遠に"},
        {MakeDate(9999, 0, 0), "永遠に"},
        {kLastDate, "永遠に"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAlarmTime(k, c.t), QString::fromUtf8(c.text)) << c.t;
    k.settings.OptionFlags = 1;
    EXPECT_EQ(FormatAlarmTime(k, At(1997, 10, 23, 0, 30)),
              QStringLiteral("1997年10月23日 木曜日 0時30分"));
}

TEST(DisplayFormats, WeekdayNamesFollowTheCalendarNumbering) {
    const char* longNames[] = {"日曜日", "月曜日", "火曜日", "水曜日",
                               "木曜日", "金曜日", "土曜日"};
    for (int w = 1; w <= 7; ++w) {
        // Weekdays run from 1 for Sunday to 7 for Saturday, hence the index w - 1. The short name
        // is the first character of the long one.
        EXPECT_EQ(LongWeekdayName(w), QString::fromUtf8(longNames[w - 1]));
        EXPECT_EQ(ShortWeekdayName(w), LongWeekdayName(w).left(1));
    }
    // Numbers just outside 1 to 7 must give an empty name.
    for (int w : {0, 8, -1}) {
        EXPECT_TRUE(ShortWeekdayName(w).isEmpty()) << w;
        EXPECT_TRUE(LongWeekdayName(w).isEmpty()) << w;
    }
}

}  // namespace
