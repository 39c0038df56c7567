/*
 * Checks how raw dialog fields become one schedule value plus fields that agree with it.
 * NormalizeDateFields and NormalizeIntervalFields accept fields outside their usual range, add
 * them up with carries, and split the result again. Both also take the last accepted value and
 * return it when the new one is refused; the date form needs the current time too, to refuse what
 * is already past. HourCaption and WeekdayName supply the text shown for an hour and a weekday.
 */
#include "core/schedule/dialog_value.h"

#include <gtest/gtest.h>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

// Date and time share one double in which a day is 1.0, so the two parts simply add.
double at(int y, int mo, int d, int h, int mi) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, 0);
}

TEST(DialogValue, DateFieldsCarryThroughTheCalendar) {
    const double now = at(2030, 1, 1, 0, 0);
    // dai is the place of the weekday within its month, and yobi runs from 1 for Sunday: 15
    // December 2149 is the third Monday, so 3 and 2. Carries can chain: day 0 of March 2150 is 28
    // February, and hour 24 moves that on to 1 March, 0:00.
    const struct {
        DialogFields fields;
        int y, mo, d, h, mi, dai, yobi;
    } cases[] = {
        {{2150, 2, 31, 10, 0}, 2150, 3, 3, 10, 0, 1, 3},
        {{2150, 12, 32, 10, 0}, 2151, 1, 1, 10, 0, 1, 6},
        {{2150, 1, 31, 10, -1}, 2150, 1, 31, 9, 59, 5, 7},
        {{2150, 0, 15, 10, 0}, 2149, 12, 15, 10, 0, 3, 2},
        {{2150, 13, 15, 10, 0}, 2151, 1, 15, 10, 0, 3, 6},
        {{2150, 3, 0, 24, 0}, 2150, 3, 1, 0, 0, 1, 1},
        {{2150, 1, 1, 0, -1}, 2149, 12, 31, 23, 59, 5, 4},
        {{2152, 2, 29, 24, 60}, 2152, 3, 1, 1, 0, 1, 4},
    };
    for (const auto& c : cases) {
        // The last accepted value is 0 here, so a wrongly refused row would show up as 0 instead
        // of its date.
        const NormalizedDate r = NormalizeDateFields(c.fields, 0, now);
        EXPECT_DOUBLE_EQ(r.value, at(c.y, c.mo, c.d, c.h, c.mi))
            << c.fields.month << "/" << c.fields.day;
        EXPECT_EQ((std::array{r.year, r.month, r.day, r.hour, r.minute, r.dai, r.yobi}),
                  (std::array{c.y, c.mo, c.d, c.h, c.mi, c.dai, c.yobi}))
            << c.fields.month << "/" << c.fields.day;
    }
}

TEST(DialogValue, DatesBeforeNowOrBeyondTheYearFieldAreRefused) {
    const double last = at(2150, 1, 31, 10, 0);
    const struct {
        DialogFields fields;
        double now;
        bool accepted;
    } cases[] = {
        // 59 seconds of grace: a minute that has only just begun still counts.
        {{2150, 1, 31, 9, 59}, at(2150, 1, 31, 9, 59) + 59.0 / 86400, true},
        {{2150, 1, 31, 9, 59}, at(2150, 1, 31, 9, 59) + 60.0 / 86400, false},
        {{2150, 1, 31, 9, 0}, at(2150, 1, 31, 9, 30), false},
        {{2150, 1, 31, 9, 45}, at(2150, 1, 31, 9, 30), true},
        {{2200, 12, 32, 0, 0}, at(2030, 1, 1, 0, 0), false},  // 2201 does not fit the year field
        {{2200, 12, 31, 23, 60}, at(2030, 1, 1, 0, 0), false},
        {{2200, 12, 31, 23, 59}, at(2030, 1, 1, 0, 0), true},
    };
    for (const auto& c : cases) {
        const NormalizedDate r = NormalizeDateFields(c.fields, last, c.now);
        // MakeDate and MakeTime do the carrying themselves, so asked is the carried date. 31
        // December 2200 at 23:60 is midnight of 1 January 2201, which is why that row is refused
        // although its year field says 2200.
        const double asked = MakeDate(c.fields.year, c.fields.month, c.fields.day) +
                             MakeTime(c.fields.hour, c.fields.minute, 0);
        EXPECT_DOUBLE_EQ(r.value, c.accepted ? asked : last)
            << c.fields.day << " " << c.fields.minute;
        if (!c.accepted) {
            // After a refusal the fields are split from last, 31 January 10:00, and not from the
            // input, so value and fields still agree.
            EXPECT_EQ(r.hour, 10);
            EXPECT_EQ(r.day, 31);
        }
    }
}

TEST(DialogValue, IntervalFieldsCarryAndClamp) {
    // An interval is months * 512 + days + a fraction of a day: 2 months, 10 days and 24 hours
    // give 1024 + 11 = 1035. A sum below 0 becomes 0, and one above 63 * 512 = 32256 becomes
    // 32256, which drops the days or minutes given beside 63 months.
    const struct {
        DialogFields fields;
        double value;
        int months, days, hour, minute;
    } cases[] = {
        {{0, 0, 0, 0, -1}, 0, 0, 0, 0, 0},
        {{0, 0, 0, -1, 5}, 0, 0, 0, 0, 0},  // the clamp wipes the minutes
        {{0, 0, 1, -1, 0}, 23.0 / 24, 0, 0, 23, 0},
        {{0, 0, 0, 23, 60}, 1, 0, 1, 0, 0},
        {{0, 1, 0, -1, 0}, 512 - 1.0 / 24, 1, 1, 23, 0},  // months rounded, days from the floor
        {{0, 63, 5, 0, 0}, 32256, 63, 0, 0, 0},
        {{0, 63, 0, 0, 1}, 32256, 63, 0, 0, 0},
        {{0, 2, 10, 24, 0}, 1035, 2, 11, 0, 0},
        {{0, 0, 364, 24, 0}, 365, 0, 365, 0, 0},
    };
    for (const auto& c : cases) {
        const NormalizedInterval r = NormalizeIntervalFields(c.fields, 7);
        EXPECT_NEAR(r.value, c.value, 1e-9) << c.fields.month << " " << c.fields.day;
        EXPECT_EQ((std::array{r.months, r.days, r.hour, r.minute}),
                  (std::array{c.months, c.days, c.hour, c.minute}))
            << c.fields.month << " " << c.fields.day << " " << c.fields.hour;
    }
}

TEST(DialogValue, IntervalCarryIntoA366thDayIsRefused) {
    // 365 days and 24 hours would make day 366, so last comes back with its 23 hours. The limit
    // holds for the day part beside months too: the second call would carry to 512 + 366.
    const double last = 365 + 23.0 / 24;
    const NormalizedInterval r = NormalizeIntervalFields({0, 0, 365, 24, 0}, last);
    EXPECT_DOUBLE_EQ(r.value, last);
    EXPECT_EQ((std::array{r.months, r.days, r.hour, r.minute}), (std::array{0, 365, 23, 0}));
    const NormalizedInterval m = NormalizeIntervalFields({0, 1, 365, 23, 60}, 512 + 365);
    EXPECT_DOUBLE_EQ(m.value, 512 + 365);
    EXPECT_EQ(m.days, 365);
}

TEST(DialogValue, HourCaptions) {
    Kuroba k;
    // In date mode, flag 1 puts Hour24Text before the unreduced hour. Outside date mode the flag
    // has no effect and the bare number is shown. On the 12-hour clock noon stays 12, while 13
    // becomes 1.
    const struct {
        bool dateMode;
        int16_t flags;
        int hour;
        const char16_t* text;
    } cases[] = {
        {true, 0, 0, u"午前0"},   {true, 0, 9, u"午前9"},  {true, 0, 11, u"午前11"},
        {true, 0, 12, u"午後12"}, {true, 0, 13, u"午後1"}, {true, 0, 23, u"午後11"},
        {true, 1, 23, u"24h23"},  {true, 1, 0, u"24h0"},   {false, 0, 23, u"23"},
        {false, 1, 5, u"5"},
    };
    k.settings.Hour24Text = QStringLiteral("24h");
    for (const auto& c : cases) {
        k.settings.OptionFlags = c.flags;
        EXPECT_EQ(HourCaption(k.settings, c.dateMode, c.hour), QString::fromUtf16(c.text))
            << c.hour;
    }
    // The loop leaves the flag at 1, which would select the 24-hour caption, so it has to be
    // cleared before AmText and PmText can show. 15 then reads as 15 - 12 = 3.
    k.settings.OptionFlags = 0;
    k.settings.AmText = QStringLiteral("AM ");
    k.settings.PmText = QStringLiteral("PM ");
    EXPECT_EQ(HourCaption(k.settings, true, 15), QStringLiteral("PM 3"));
}

TEST(DialogValue, WeekdayNames) {
    const char16_t* names[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                               u"木曜日", u"金曜日", u"土曜日"};
    // Weekday numbers run from 1 to 7, so the array index is one lower.
    for (int w = 1; w <= 7; ++w) EXPECT_EQ(WeekdayName(w), QString::fromUtf16(names[w - 1]));
    EXPECT_TRUE(WeekdayName(0).isEmpty());
    EXPECT_TRUE(WeekdayName(8).isEmpty());
}

}  // namespace
