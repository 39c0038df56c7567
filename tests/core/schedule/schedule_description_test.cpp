/*
 * Checks the Japanese text built for schedules, dates and whole alarms. DescribeSchedule words a
 * step and its weekday mask, FormatShortDate words a date, and the line from DescribeAlarm shows
 * both forms along with the time, the message and the bulletin period. Tables pair inputs with
 * exact strings, so spaces and separators are checked as well. The alarm tests fill k.WorkAlarm,
 * store it with AddAlarm and describe the record in k.Alarms by its index.
 */
#include "core/schedule/schedule_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

// A day is 1.0, so an hour and a minute are fractions of it and can be added to whole days.
constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Weekday bits: bit 0 Sunday .. bit 6 Saturday; week bits 7..11 for the 1st..5th week.
constexpr int kSun = 1, kMon = 2, kTue = 4, kWed = 8, kThu = 16, kFri = 32, kSat = 64;
// These five bits add up to 62; with the 3968 of kEveryWeek they make the 4030 written out in the
// tables.
constexpr int kMonFri = kMon | kTue | kWed | kThu | kFri;
constexpr int kAllDays = kSun | kMonFri | kSat;
// Week 1 is bit 7, or 128, and week 5 is bit 11, or 2048. A value of n below 1 would land on the
// weekday bits.
constexpr int Week(int n) {
    return 1 << (n + 6);
}
constexpr int kEveryWeek = Week(1) | Week(2) | Week(3) | Week(4) | Week(5);

struct ScheduleCase {
    double step;
    double mask;
    const char* text;
};

// Takes a pointer range so that tables of different lengths can share it. Step and mask are added
// to the message because the strings alone do not identify the failing row.
void ExpectTexts(const ScheduleCase* begin, const ScheduleCase* end) {
    for (const ScheduleCase* c = begin; c != end; ++c)
        EXPECT_EQ(DescribeSchedule(c->step, c->mask), QString::fromUtf8(c->text))
            << "step " << c->step << " mask " << c->mask;
}

TEST(DescribeSchedule, IntervalsAndCalendarSteps) {
    // The whole part of a step is months * 512 + days, so 1027 is 2 * 512 + 3. Zero parts are left
    // out. Hours carry a leading space even when they come first, and minutes carry none. A step
    // of exactly 0 reads "---" even when a mask is set.
    const ScheduleCase cases[] = {
        {0, 0, "---"},
        {0, 4030, "---"},
        {1, 0, "1日"},
        {3 * kHour, 0, " 3時間"},
        {45 * kMinute, 0, "45分"},
        {kHour + 30 * kMinute, 0, " 1時間30分"},
        {1 + 2 * kHour, 0, "1日 2時間"},
        {1 + 2 * kHour + 30 * kMinute, 0, "1日 2時間30分"},
        {7, 0, "7日"},
        {365 + 23 * kHour + 59 * kMinute, 0, "365日 23時間59分"},
        {399, 0, "399日"},
        {512, 0, "1ヶ月"},
        {1027, 0, "2ヶ月3日"},
        {12 * 512, 0, "12ヶ月"},
        {63 * 512 + 30 + 5 * kMinute, 0, "63ヶ月30日5分"},
        {512 + 6 * kHour, 0, "1ヶ月 6時間"},
        // Not exactly 0, yet every part is zero.
        {20.0 / 86400, 0, ""},
        // A fraction a hair below one minute reads as the minute once rounded to the second.
        {kMinute - 0.2 / 86400, 0, "1分"},
        // A fraction a hair below a whole day rounds to midnight and adds nothing.
        {2 - 0.2 / 86400, 0, "1日"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(DescribeSchedule, WeekdayRules) {
    // A day part from 400 to 511 marks a weekday rule, so 942 is 512 + 430: one month and a rule.
    // Mask 1282 is 1024 + 256 + 2, which means weeks 4 and 2 on Monday. Five weeks together read
    // 毎週. Monday to Friday and Monday to Saturday shrink to a range, but adding Sunday brings back
    // the full list.
    const ScheduleCase cases[] = {
        {430, 4030, "毎週月～金(曜日指定)"},
        {942, 1282, "1ヶ月後からの第2,4月(曜日指定)"},
        {430, 4033, "毎週日,土(曜日指定)"},
        {430 + 9 * kHour, 4094, "毎週月～土(曜日指定) 9時間"},
        {430, kEveryWeek | kAllDays, "毎週日,月,火,水,木,金,土(曜日指定)"},
        {430, kEveryWeek | kMonFri | kSun, "毎週日,月,火,水,木,金(曜日指定)"},
        {430, Week(1) | Week(2) | Week(3) | Week(4) | kWed, "第1,2,3,4水(曜日指定)"},
        {430, Week(2) | Week(3) | Week(4) | Week(5) | kThu, "第2,3,4,5木(曜日指定)"},
        {430, Week(5) | kFri, "第5金(曜日指定)"},
        {430, Week(1) | Week(3) | kMon | kTue, "第1,3月,火(曜日指定)"},
        {400, Week(1) | kSun, "第1日(曜日指定)"},
        {511, Week(1) | kSun, "第1日(曜日指定)"},
        {3 * 512 + 430 + 30 * kMinute, kEveryWeek | kSat, "3ヶ月後からの毎週土(曜日指定)30分"},
        // The mask is rounded to the nearest whole number first.
        {430, 4030.4, "毎週月～金(曜日指定)"},
        {430, 1281.6, "第2,4月(曜日指定)"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(DescribeSchedule, WeekdayRuleWithAnEmptyHalfLeavesThatHalfOut) {
    // The week half and the weekday half are worded independently, so an empty one leaves no trace
    // in the text. NaN, infinity and 1e12 need a check before the conversion, since turning such a
    // double into a 32-bit integer is undefined in C++.
    const ScheduleCase cases[] = {
        {430, kMon | kWed, "月,水(曜日指定)"},
        {430, Week(2) | Week(4), "第2,4(曜日指定)"},
        {430, kEveryWeek, "毎週(曜日指定)"},
        {430, 0, "(曜日指定)"},
        {942, 0, "1ヶ月後からの(曜日指定)"},
        // Bits above the week bits are ignored.
        {430, 4096 | kTue, "火(曜日指定)"},
        // A mask that is no 32-bit number selects nothing.
        {430, std::nan(""), "(曜日指定)"},
        {430, kInf, "(曜日指定)"},
        {430, 1e12, "(曜日指定)"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(DescribeSchedule, ValuesThatCannotBeAStepReadAsNoStep) {
    // The month count must fit a signed 16-bit number: 32768 * 512 is one month too many, while
    // 32767 * 512 + 5 still reads normally. A negative step is no rule either, so -942 gets no
    // weekday text although its mask is valid.
    const double beyond16BitMonths = 32768.0 * 512;
    const ScheduleCase cases[] = {
        {-1, 0, "---"},
        {-kMinute, 0, "---"},
        {-942, 1282, "---"},
        {std::nan(""), 0, "---"},
        {kInf, 0, "---"},
        {-kInf, 0, "---"},
        {beyond16BitMonths, 0, "---"},
        {1e300, 0, "---"},
        // The largest month count that fits still reads normally.
        {beyond16BitMonths - 512 + 5, 0, "32767ヶ月5日"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

struct ShortDateCase {
    double date;
    const char* text;
};

TEST(FormatShortDate, TwoDigitYearAndShortWeekday) {
    // The year keeps two digits, month and day are not padded, and the time of day is dropped, so
    // 23 October plus 0.99 is still the 23rd. The comparison with kForeverDate uses the unrounded
    // value, which is why 0.4 seconds before it still prints a date. MakeDate(9999, 0, 0) carries
    // back to 30 November 9998, which is past that limit.
    const ShortDateCase cases[] = {
        {MakeDate(1997, 10, 23), "97.10.23木"},
        {MakeDate(1997, 10, 23) + 0.99, "97.10.23木"},
        {MakeDate(2005, 1, 2), "05.1.2日"},
        {MakeDate(2000, 7, 1), "00.7.1土"},
        {MakeDate(8999, 12, 31) + MakeTime(23, 59, 0), "99.12.31火"},
        {kForeverDate - 0.4 / 86400, "00.1.1水"},  // rounds to the first second of year 9000
        {kForeverDate, "永遠に"},
        {MakeDate(9999, 0, 0), "永遠に"},
        {kLastDate, "永遠に"},
        {std::nan(""), "永遠に"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatShortDate(c.date), QString::fromUtf8(c.text)) << c.date;
}

class DescribeAlarmTest : public ::testing::Test {
protected:
    Kuroba k;

    // Stores one alarm and returns its index, which relies on AddAlarm placing the new record
    // last.
    int16_t add(double ring, double step, double mask, double end, double period,
                const QString& message) {
        // WorkAlarm is shared by successive calls, so it is reset first to keep values of the
        // previous alarm out of this one.
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = ring;
        k.WorkAlarm.RepeatStep = step;
        k.WorkAlarm.WeekdayMask = mask;
        k.WorkAlarm.EndTime = end;
        k.WorkAlarm.BulletinPeriod = period;
        k.WorkAlarm.SoundFile = QStringLiteral("/sounds/chime.wav");
        k.WorkAlarm.Message = message;
        // An ASSERT cannot be used here, because the fatal checks of gtest need a function that
        // returns void.
        EXPECT_TRUE(AddAlarm(k));
        return static_cast<int16_t>(k.AlarmCount() - 1);
    }
};

TEST_F(DescribeAlarmTest, LinesForEachKindOfAlarm) {
    const double ring = MakeDate(1997, 10, 23) + MakeTime(13, 5, 0);
    const double end = MakeDate(1999, 12, 31) + MakeTime(23, 59, 0);
    struct Case {
        double ring, step, mask, end, period;
        const char* message;
        const char* line;
    };
    // The repeat part depends on the end being later than the ring, not on the step: step 0 with a
    // later end prints ---間隔, while step 1 with an earlier end prints nothing. An end past
    // kForeverDate reads 永遠に, as 30 November 9998 does. A positive period is worded like a step.
    // #timesignal turns into 時報: with a space after it, so without further text two spaces stand
    // before ▼.
    const Case cases[] = {
        {ring, 0, 0, ring, 0, "会議", "97.10.23木 午後1時05分 ■会議"},
        {ring, 1, 0, end, 0, "薬を飲む",
         "97.10.23木 午後1時05分 ■薬を飲む ▼1日間隔▼99.12.31金 午後11時59分まで"},
        {ring, 942, 1282, MakeDate(9998, 11, 30), 0, "ゴミ出し",
         "97.10.23木 午後1時05分 ■ゴミ出し ▼1ヶ月後からの第2,4月(曜日指定)間隔で永遠に"},
        {ring, kHour, 0, kForeverDate, 0, "#timesignal",
         "97.10.23木 午後1時05分 ■時報:  ▼ 1時間間隔で永遠に"},
        {ring, kHour, 0, kForeverDate, 0, "#timesignal正午",
         "97.10.23木 午後1時05分 ■時報: 正午 ▼ 1時間間隔で永遠に"},
        {kLastDate, 0, 0, kLastDate, 0, "#defaultbeep", "永遠に 午後11時59分 ■DefaultBeep"},
        {ring, 0, 0, ring, 1, "掲示だけ", "97.10.23木 午後1時05分 ■掲示だけ●掲示1日"},
        {ring, 7, 0, end, 2 + 3 * kHour, "週報",
         "97.10.23木 午後1時05分 ■週報 ▼7日間隔▼99.12.31金 午後11時59分まで●掲示2日 3時間"},
        // No step, but an end later than the ring: it rings once more at its end.
        {ring, 0, 0, end, 0, "二度",
         "97.10.23木 午後1時05分 ■二度 ▼---間隔▼99.12.31金 午後11時59分まで"},
        // An end before the ring and a negative period add nothing.
        {ring, 1, 0, ring - 1, -1, "過去", "97.10.23木 午後1時05分 ■過去"},
    };
    for (const auto& c : cases) {
        // Records pile up in k.Alarms from case to case, so each row is described by the index
        // that add returned for it.
        const int16_t i =
            add(c.ring, c.step, c.mask, c.end, c.period, QString::fromUtf8(c.message));
        EXPECT_EQ(DescribeAlarm(k.Alarms, k.settings, i), QString::fromUtf8(c.line)) << c.message;
    }
}

TEST_F(DescribeAlarmTest, FollowsTheClockDisplayAndIgnoresTheSoundFile) {
    const double ring = MakeDate(2001, 2, 3) + MakeTime(0, 30, 0);
    const double end = MakeDate(2001, 3, 4) + MakeTime(12, 0, 0);
    const int16_t i = add(ring, 1, 0, end, 0, QStringLiteral("朝"));
    // Noon prints as 午後0時 here, 12 - 12, whereas HourCaption shows 午後12 for the same hour. Minutes
    // have two digits and hours are not padded.
    EXPECT_EQ(DescribeAlarm(k.Alarms, k.settings, i),
              QStringLiteral("01.2.3土 午前0時30分 ■朝 ▼1日間隔▼01.3.4日 午後0時00分まで"));
    // With the flag at 1 both times lose 午前 or 午後 and the hour is not reduced, so noon is 12. The
    // text follows the settings passed in, with no change to the stored times.
    k.settings.OptionFlags = 1;
    k.Alarms[static_cast<size_t>(i)].SoundFile = QStringLiteral("/other.mid");
    EXPECT_EQ(DescribeAlarm(k.Alarms, k.settings, i),
              QStringLiteral("01.2.3土 0時30分 ■朝 ▼1日間隔▼01.3.4日 12時00分まで"));
}

TEST_F(DescribeAlarmTest, IndexOutsideTheLiveRecordsGivesEmptyText) {
    const double ring = MakeDate(2001, 2, 3);
    add(ring, 0, 0, ring, 0, QStringLiteral("一"));
    add(ring, 0, 0, ring, 0, QStringLiteral("二"));
    EXPECT_EQ(DescribeAlarm(k.Alarms, k.settings, 1), QStringLiteral("01.2.3土 午前0時00分 ■二"));
    // Index 2 equals the record count and is the first one past the end. The negative values and
    // the int16_t extremes must give empty text too, without touching the table.
    for (int16_t index : {int16_t{-1}, int16_t{2}, int16_t{32767}, int16_t{-32768}})
        EXPECT_TRUE(DescribeAlarm(k.Alarms, k.settings, index).isEmpty()) << index;
    // A record taken out of the table is not described any more.
    k.Alarms.removeLast();
    EXPECT_TRUE(DescribeAlarm(k.Alarms, k.settings, 1).isEmpty());
    EXPECT_EQ(DescribeAlarm(k.Alarms, k.settings, 0), QStringLiteral("01.2.3土 午前0時00分 ■一"));
}

}  // namespace
