#include "core/engine/recurrence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "support/alarm_fields.h"

namespace {

// Remembers every report, and for calendar reports the occurrence Alarms[0] held at the time.
class RecordingSink final : public MissedAlarmSink {
public:
    std::vector<int64_t> rings;
    std::vector<double> occurrences;
    void IntervalRingsMissed(Kuroba&, int64_t n) override { rings.push_back(n); }
    void OccurrenceMissed(Kuroba& k) override { occurrences.push_back(k.Alarms[0].RingTime); }
};

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

const double kForever = MakeDate(9999, 0, 0);  // what the editor writes for "for ever"
const double kHour = 1.0 / 24;
const double kMinute = 1.0 / 1440;
const double kDefaultRing = kLastDate;

// Always in the second group with a notice and a sound of its own, which rescheduling must carry
// over to the next ring; its message is "起きる" unless it names one.
AlarmRecord alarm(AlarmFields fields) {
    if (fields.message.isEmpty()) fields.message = QStringLiteral("起きる");
    fields.bulletinPeriod = 2;
    fields.group = 1;
    fields.sound = QStringLiteral("/snd/bell.wav");
    return MakeAlarm(fields);
}

// A table holding the alarm that has come due and, behind it, the default alarm.
Kuroba tableWith(const AlarmRecord& due) {
    Kuroba k;
    k.WorkAlarm = due;
    AddAlarm(k);
    k.WorkAlarm = alarm({.ringTime = kDefaultRing, .message = QStringLiteral("#defaultbeep")});
    AddAlarm(k);
    return k;
}

struct Outcome {
    double returned = 0;
    std::optional<AlarmRecord> successor;
    RecordingSink sink;
};

// Runs the catch-up on Alarms[0] the way the alarm check does: the successor is whatever was
// appended, and the fired record is then removed.
Outcome fire(Kuroba& k, double now) {
    Outcome o;
    const int32_t before = k.AlarmCount();
    o.returned = CatchUpMissedAlarms(k, now, o.sink);
    EXPECT_LE(k.AlarmCount(), before + 1);
    if (k.AlarmCount() == before + 1) o.successor = k.Alarms[k.AlarmCount() - 1];
    RemoveAlarmAt(k, 0);
    SortAlarms(k);
    return o;
}

int64_t minutes(double d) {
    return MinuteNumber(d);
}

// The same minute, with no seconds left over.
::testing::AssertionResult sameMinute(double actual, double expected) {
    if (minutes(actual) == minutes(expected) && PartsOf(actual).second == 0)
        return ::testing::AssertionSuccess();
    const CalendarParts a = PartsOf(actual), e = PartsOf(expected);
    return ::testing::AssertionFailure()
           << a.year << "-" << a.month << "-" << a.day << " " << a.hour << ":" << a.minute << ":"
           << a.second << " instead of " << e.year << "-" << e.month << "-" << e.day << " "
           << e.hour << ":" << e.minute;
}

// Weekday bits for WeekdayMask: 1 = Sunday .. 7 = Saturday; weeks 1..5.
double mask(std::initializer_list<int> weeks, std::initializer_list<int> weekdays) {
    int m = 0;
    for (int w : weeks) m |= 1 << (w + 6);
    for (int d : weekdays) m |= 1 << (d - 1);
    return m;
}
constexpr int kMonday = 2, kFriday = 6;

TEST(Recurrence, IntervalJumpsToTheFirstBoundaryAfterNow) {
    const struct {
        double ring, step, now;
        std::vector<int64_t> rings;
        double next;
    } cases[] = {
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 11, 30), {3}, at(2030, 6, 3, 12)},
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 11), {3}, at(2030, 6, 3, 12)},
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 9, 0, 40), {}, at(2030, 6, 3, 10)},
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 9, 59, 59), {}, at(2030, 6, 3, 10)},
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 10), {2}, at(2030, 6, 3, 11)},
        // Every day, every week and every 3 days 10 hours: seconds of the ring are dropped.
        {at(2030, 6, 3, 7, 15, 30), 1, at(2030, 6, 13, 7, 14), {10}, at(2030, 6, 13, 7, 15)},
        {at(2030, 6, 3, 7), 7, at(2030, 8, 1), {9}, at(2030, 8, 5, 7)},
        {at(2030, 6, 3, 7), 3 + 10 * kHour, at(2030, 6, 10, 12), {3}, at(2030, 6, 13, 13)},
        // Called before its time (a shared alarm can be), the ring time itself comes back.
        {at(2030, 6, 3, 9), kHour, at(2030, 6, 3, 8, 30), {}, at(2030, 6, 3, 9)},
    };
    for (const auto& c : cases) {
        Kuroba k =
            tableWith(alarm({.ringTime = c.ring, .repeatStep = c.step, .endTime = kForever}));
        const AlarmRecord before = k.Alarms[0];
        RecordingSink sink;
        EXPECT_EQ(CatchUpMissedAlarms(k, c.now, sink), c.now);
        EXPECT_EQ(sink.rings, c.rings) << c.ring << " " << c.now;
        EXPECT_TRUE(sink.occurrences.empty());
        ASSERT_EQ(k.AlarmCount(), 3);
        EXPECT_EQ(k.Alarms[0], before);  // an interval alarm is not changed in place
        EXPECT_TRUE(sameMinute(k.Alarms[2].RingTime, c.next)) << c.ring << " " << c.now;
        AlarmRecord expected = before;
        expected.RingTime = k.Alarms[2].RingTime;
        EXPECT_EQ(k.Alarms[2], expected);  // every other field is copied
    }
}

TEST(Recurrence, FromToWindowEndsWithARingAtTheEnd) {
    Kuroba k = tableWith(alarm({.ringTime = at(2030, 6, 3, 9),
                                .repeatStep = 30 * kMinute,
                                .endTime = at(2030, 6, 3, 17)}));
    Outcome first = fire(k, at(2030, 6, 3, 20));
    EXPECT_EQ(first.returned, at(2030, 6, 3, 17));  // now is lowered to the end
    EXPECT_EQ(first.sink.rings, std::vector<int64_t>{17});
    ASSERT_TRUE(first.successor);
    EXPECT_EQ(first.successor->RingTime, at(2030, 6, 3, 17));  // 17:30 clamped to the end

    // Due again at once: it rings at the end and is then finished.
    Outcome second = fire(k, at(2030, 6, 3, 20, 0, 2));
    EXPECT_EQ(second.returned, at(2030, 6, 3, 17));
    EXPECT_FALSE(second.successor);
    EXPECT_TRUE(second.sink.rings.empty());
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("#defaultbeep"));
}

TEST(Recurrence, NoStepRingsAtTheStartAndOnceMoreAtTheEnd) {
    const double ring = at(2030, 6, 3, 9);
    const struct {
        double end;
        std::optional<double> successor;
    } cases[] = {
        {ring + kHour, ring + kHour},  // rings again an hour later
        {ring, std::nullopt},          // a one-time alarm
        {kForever, std::nullopt},      // a for-ever end is never re-entered
        {ring - kHour, std::nullopt},  // an end before the start
    };
    for (const auto& c : cases) {
        for (double step : {0.0, -1.0}) {
            Kuroba k = tableWith(alarm({.ringTime = ring, .repeatStep = step, .endTime = c.end}));
            Outcome o = fire(k, ring + 2 * kHour);
            EXPECT_EQ(o.returned, std::min(ring + 2 * kHour, c.end));
            ASSERT_EQ(o.successor.has_value(), c.successor.has_value()) << c.end;
            EXPECT_TRUE(o.sink.rings.empty() && o.sink.occurrences.empty());
            if (!c.successor) continue;
            EXPECT_EQ(o.successor->RingTime, *c.successor);
            EXPECT_FALSE(fire(k, ring + 2 * kHour).successor);  // then gone
        }
    }
}

TEST(Recurrence, MonthEndsCarryAndTheNextStepStartsFromTheCarriedDate) {
    const struct {
        double ring, step;
        std::vector<double> sequence;
    } cases[] = {
        {at(1997, 1, 31, 8), 512, {at(1997, 3, 3, 8), at(1997, 4, 3, 8), at(1997, 5, 3, 8)}},
        {at(1996, 1, 31, 8), 512, {at(1996, 3, 2, 8), at(1996, 4, 2, 8)}},
        {at(2030, 5, 15, 8, 30, 45), 512, {at(2030, 6, 15, 8, 30), at(2030, 7, 15, 8, 30)}},
        // One month, one day and two hours: the time of day moves on every occurrence.
        {at(2030, 1, 10, 9), 513 + 2 * kHour, {at(2030, 2, 11, 11), at(2030, 3, 12, 13)}},
        // Hours carry into the day, the day into the month.
        {at(2030, 1, 31, 23), 512 + 2 * kHour, {at(2030, 3, 4, 1), at(2030, 4, 4, 3)}},
        {at(2030, 3, 1, 6), 400, {at(2030, 3, 1, 6) + 400, at(2030, 3, 1, 6) + 800}},
        {at(2030, 3, 1, 6), 400.4, {at(2031, 4, 5, 15, 36), at(2032, 5, 10, 1, 12)}},
        {at(2030, 3, 1, 6), 2 * 512 + 365, {at(2031, 5, 1, 6), at(2032, 6, 30, 6)}},
    };
    for (const auto& c : cases) {
        Kuroba k =
            tableWith(alarm({.ringTime = c.ring, .repeatStep = c.step, .endTime = kForever}));
        for (double expected : c.sequence) {
            Outcome o = fire(k, k.Alarms[0].RingTime);
            ASSERT_TRUE(o.successor);
            EXPECT_TRUE(sameMinute(o.successor->RingTime, expected)) << c.ring << " " << c.step;
            EXPECT_TRUE(o.sink.occurrences.empty());
        }
    }
}

TEST(Recurrence, FourHundredIsACalendarStepFourHundredAndOneAWeekdayRule) {
    const double ring = at(2030, 3, 1, 6);  // a Friday
    const double everyMonday = mask({1, 2, 3, 4, 5}, {kMonday});
    const struct {
        double step;
        double next;
    } cases[] = {
        {400, ring + 400},
        {400.4, ring + 400 + MakeTime(9, 36, 0)},
        {401, at(2030, 3, 4, 6)},
        {400.6, at(2030, 3, 4, 20, 24)},  // the weekday rule adds the fraction's 14:24
        {912, at(2030, 4, 1, 6) + 400},   // one month and 400 days
        {913, at(2030, 4, 1, 6)},         // the first Monday a month later
    };
    for (const auto& c : cases) {
        Kuroba k = tableWith(alarm({.ringTime = ring,
                                    .repeatStep = c.step,
                                    .weekdayMask = everyMonday,
                                    .endTime = kForever}));
        Outcome o = fire(k, ring);
        ASSERT_TRUE(o.successor) << c.step;
        EXPECT_TRUE(sameMinute(o.successor->RingTime, c.next)) << c.step;
    }
}

TEST(Recurrence, WeekdayRulesFindTheNextSelectedDay) {
    const double firstAndThirdMonday = mask({1, 3}, {kMonday});
    const double fifthFriday = mask({5}, {kFriday});
    const double fourthAndFifthFriday = mask({4, 5}, {kFriday});
    const double firstMonday = mask({1}, {kMonday});
    const struct {
        const char* what;
        double ring, step, mask;
        double next;
    } cases[] = {
        {"1st Monday to 3rd", at(1996, 12, 2, 7), 430, firstAndThirdMonday, at(1996, 12, 16, 7)},
        {"3rd Monday to next 1st", at(1996, 12, 16, 7), 430, firstAndThirdMonday,
         at(1997, 1, 6, 7)},
        {"5th Friday skips Feb-Apr", at(1997, 1, 31, 7), 430, fifthFriday, at(1997, 5, 30, 7)},
        // Rung on the 29th, the search must still look at the shorter month that follows.
        {"4th Friday of February", at(1999, 1, 29, 7), 430, fourthAndFifthFriday,
         at(1999, 2, 26, 7)},
        {"a month later from the 31st", at(1999, 1, 31, 7), 512 + 430, firstMonday,
         at(1999, 2, 1, 7)},
        {"two months later from the 31st", at(1999, 12, 31, 7), 2 * 512 + 430, firstMonday,
         at(2000, 2, 7, 7)},
        // A later time on the ring day does not count: the day must come after it.
        {"same day is passed", at(2030, 3, 4, 6), 430 + 9 * kHour, mask({1, 2, 3, 4, 5}, {2, 3}),
         at(2030, 3, 5, 15)},
        // The time wraps at midnight without moving the day.
        {"time wraps", at(2030, 3, 4, 23), 430 + 2 * kHour, mask({1, 2, 3, 4, 5}, {2, 3}),
         at(2030, 3, 5, 1)},
    };
    for (const auto& c : cases) {
        Kuroba k = tableWith(alarm({.ringTime = c.ring,
                                    .repeatStep = c.step,
                                    .weekdayMask = c.mask,
                                    .endTime = kForever}));
        Outcome o = fire(k, c.ring);
        ASSERT_TRUE(o.successor) << c.what;
        EXPECT_TRUE(sameMinute(o.successor->RingTime, c.next)) << c.what;
        EXPECT_EQ(o.successor->WeekdayMask, c.mask) << c.what;
    }
}

TEST(Recurrence, MonthlyAlarmThreeMonthsBackReportsEachOccurrence) {
    const double now = at(2030, 5, 10, 10);
    Kuroba k =
        tableWith(alarm({.ringTime = at(2030, 2, 10, 9), .repeatStep = 512, .endTime = kForever}));
    RecordingSink sink;
    EXPECT_EQ(CatchUpMissedAlarms(k, now, sink), now);
    EXPECT_TRUE(sink.rings.empty());
    EXPECT_EQ(sink.occurrences,
              (std::vector<double>{at(2030, 3, 10, 9), at(2030, 4, 10, 9), at(2030, 5, 10, 9)}));
    ASSERT_EQ(k.AlarmCount(), 3);
    EXPECT_EQ(k.Alarms[0].RingTime, at(2030, 6, 10, 9));  // advanced in place
    EXPECT_EQ(k.Alarms[2].RingTime, at(2030, 6, 10, 9));  // one month minus one hour from now
    EXPECT_EQ(k.Alarms[2].Message, QStringLiteral("起きる"));
    EXPECT_EQ(k.Alarms[2].SoundFile, QStringLiteral("/snd/bell.wav"));
}

TEST(Recurrence, SharedIntervalAlarmSkipsRingsAlreadyHandled) {
    const double ring = at(2030, 6, 3, 9);
    const struct {
        bool shared;
        double done, now;
        double movedTo;  // Alarms[0].RingTime afterwards
        std::vector<int64_t> rings;
        double next;
    } cases[] = {
        {true,
         at(2030, 6, 3, 11, 10),
         at(2030, 6, 3, 12, 30),
         at(2030, 6, 3, 12),
         {},
         at(2030, 6, 3, 13)},
        {true,
         at(2030, 6, 3, 10),
         at(2030, 6, 3, 13, 30),
         at(2030, 6, 3, 11),
         {3},
         at(2030, 6, 3, 14)},
        // Handled up to a moment after now: the first ring after it is the next one.
        {true,
         at(2030, 6, 3, 12, 40),
         at(2030, 6, 3, 12, 30),
         at(2030, 6, 3, 13),
         {},
         at(2030, 6, 3, 13)},
        {true, at(2030, 6, 3, 8), at(2030, 6, 3, 12, 30), ring, {4}, at(2030, 6, 3, 13)},
        {false, at(2030, 6, 3, 11, 10), at(2030, 6, 3, 12, 30), ring, {4}, at(2030, 6, 3, 13)},
    };
    for (const auto& c : cases) {
        AlarmRecord a = alarm({.ringTime = ring, .repeatStep = kHour, .endTime = kForever});
        a.GroupIndex = 3;
        Kuroba k = tableWith(a);
        k.settings.SharedGroupIndex = c.shared ? 3 : kNoSharedGroup;
        k.settings.SharedDoneTime = c.done;
        RecordingSink sink;
        CatchUpMissedAlarms(k, c.now, sink);
        EXPECT_TRUE(sameMinute(k.Alarms[0].RingTime, c.movedTo)) << c.done;
        EXPECT_EQ(sink.rings, c.rings) << c.done;
        ASSERT_EQ(k.AlarmCount(), 3);
        EXPECT_TRUE(sameMinute(k.Alarms[2].RingTime, c.next)) << c.done;
    }
}

TEST(Recurrence, MarkedMessagesAreRescheduledWithoutReports) {
    const double now = at(2030, 5, 10, 10);
    for (const QString& message :
         {QStringLiteral("#timesignal正午"), QStringLiteral("#defaultbeep")}) {
        for (double step : {kHour, 512.0}) {
            Kuroba k = tableWith(alarm({.ringTime = at(2030, 2, 10, 9),
                                        .message = message,
                                        .repeatStep = step,
                                        .endTime = kForever}));
            Outcome o = fire(k, now);
            EXPECT_TRUE(o.sink.rings.empty()) << message.toStdString() << step;
            EXPECT_TRUE(o.sink.occurrences.empty()) << message.toStdString() << step;
            ASSERT_TRUE(o.successor);
            EXPECT_GT(o.successor->RingTime, now);
        }
    }
    // The default alarm itself never has a successor.
    Kuroba k =
        tableWith(alarm({.ringTime = kDefaultRing, .message = QStringLiteral("#defaultbeep")}));
    EXPECT_FALSE(fire(k, kDefaultRing + 1).successor);
}

// Records no editor writes: each must end without a successor or with a sane one, at once.
TEST(Recurrence, DamagedRecordsNeitherHangNorCrash) {
    const double ring = at(2030, 6, 3, 9);
    const double now = at(2030, 6, 5, 9);
    const double end2100 = at(2100, 1, 1);
    const double anyPair = mask({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7});
    const struct {
        const char* what;
        double ring, step, mask, end;
        std::optional<double> successor;
    } cases[] = {
        {"no week bit", ring, 430, 0x7F, kForever, std::nullopt},
        {"no weekday bit", ring, 430, 0xF80, kForever, std::nullopt},
        {"empty mask", ring, 942, 0, kForever, std::nullopt},
        {"mask not a number", ring, 430, NAN, kForever, std::nullopt},
        {"mask beyond 32 bits", ring, 430, 1e12, kForever, std::nullopt},
        {"interval of 20 seconds", ring, 20.0 / 86400, 0, kForever, std::nullopt},
        {"ring not a number", NAN, kHour, 0, kForever, std::nullopt},
        {"ring infinite", -INFINITY, kHour, 0, kForever, std::nullopt},
        {"ring before 1899", -400.5, kHour, 0, kForever, std::nullopt},
        {"end not a number", ring, kHour, 0, NAN, std::nullopt},
        {"step not a number", ring, NAN, 0, kForever, std::nullopt},
        {"step infinite", ring, INFINITY, 0, kForever, std::nullopt},
        {"end infinite is for ever", ring, kHour, 0, INFINITY, at(2030, 6, 5, 10)},
        // Month counts beyond 16 bits are months all the same.
        {"40000 months", ring, 40000.0 * 512, 0, kForever, MakeDate(2030, 6 + 40000, 3) + 0.375},
        {"40000 months, weekday rule", ring, 40000.0 * 512 + 430, anyPair, kForever,
         MakeDate(2030, 6 + 40000, 1) + 0.375},
        // A step past the calendar's end: re-entered at the end, or gone when that is for ever.
        {"huge calendar step", ring, 1e18, 0, end2100, end2100},
        {"huge calendar step, for ever", ring, 1e18, 0, kForever, std::nullopt},
        {"huge weekday step", ring, 1e12 * 512 + 430, anyPair, end2100, end2100},
        // February of odd years never has a fifth Friday.
        {"never a fifth Friday", at(1999, 3, 1), 23 * 512 + 430, mask({5}, {kFriday}), end2100,
         end2100},
        {"never, for ever", at(1999, 3, 1), 23 * 512 + 430, mask({5}, {kFriday}), kForever,
         std::nullopt},
    };
    for (const auto& c : cases) {
        Kuroba k = tableWith(alarm(
            {.ringTime = c.ring, .repeatStep = c.step, .weekdayMask = c.mask, .endTime = c.end}));
        Outcome o = fire(k, now);
        ASSERT_EQ(o.successor.has_value(), c.successor.has_value()) << c.what;
        if (c.successor) {
            EXPECT_TRUE(sameMinute(o.successor->RingTime, *c.successor)) << c.what;
        }
    }
}

TEST(Recurrence, ResultsBeyondThirtyTwoBitMinutesAreExact) {
    // Minute numbers pass 2^31 in January 5983.
    Kuroba k =
        tableWith(alarm({.ringTime = at(5983, 1, 20, 9), .repeatStep = 1, .endTime = kForever}));
    Outcome o = fire(k, at(5983, 2, 1, 10));
    EXPECT_EQ(o.sink.rings, std::vector<int64_t>{13});
    ASSERT_TRUE(o.successor);
    EXPECT_TRUE(sameMinute(o.successor->RingTime, at(5983, 2, 2, 9)));
    EXPECT_GT(minutes(o.successor->RingTime), int64_t{INT32_MAX});
}

TEST(Recurrence, AClockThatNeverStopsStepsOnlyToTheForeverDate) {
    // A now at infinity cannot keep a calendar rule stepping: the for-ever date ends it.
    for (double end : {kForever, double(INFINITY)}) {
        Kuroba k =
            tableWith(alarm({.ringTime = at(8990, 1, 15, 9), .repeatStep = 512, .endTime = end}));
        Outcome o = fire(k, INFINITY);
        EXPECT_FALSE(o.successor);
        ASSERT_FALSE(o.sink.occurrences.empty());
        EXPECT_LT(o.sink.occurrences.back(), kForeverDate);
        EXPECT_EQ(o.sink.occurrences.size(), size_t{119});  // Feb 8990 .. Dec 8999
    }
}

TEST(Recurrence, AFullTableStillTakesTheSuccessor) {
    Kuroba k =
        tableWith(alarm({.ringTime = at(2030, 6, 3, 9), .repeatStep = kHour, .endTime = kForever}));
    k.WorkAlarm = alarm({.ringTime = at(2031, 1, 1)});
    while (k.AlarmCount() < kMaxAlarms) AddAlarm(k);
    Outcome o = fire(k, at(2030, 6, 3, 9, 30));
    ASSERT_TRUE(o.successor);
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms);
    EXPECT_EQ(k.Alarms[0].RingTime, at(2030, 6, 3, 10));
}

// ---- weekday rules against a plain walk through the calendar ------------------------------

struct WeekdayRule {
    int weeks;     // bit n-1: the n-th occurrence in the month
    int weekdays;  // bit w-1: weekday w, 1 = Sunday
    int monthCount;
    int stepHour, stepMinute;
};

bool selectedDay(const WeekdayRule& rule, double day) {
    const int week = (DayOf(day) - 1) / 7 + 1;
    return (rule.weeks >> (week - 1) & 1) && (rule.weekdays >> (WeekdayOf(day) - 1) & 1);
}

// The first selected day of a month by walking it, or nullopt.
std::optional<double> firstSelectedInMonth(const WeekdayRule& rule, int64_t monthIndex) {
    const double first = MakeDate(0, monthIndex + 1, 1);
    const int month = MonthOf(first);
    for (double day = first; MonthOf(day) == month; day += 1)
        if (selectedDay(rule, day)) return day;
    return std::nullopt;
}

// Every occurrence after `ring` up to and including the first one not before `now`.
std::vector<double> walkCalendar(const WeekdayRule& rule, double ring, double now) {
    std::vector<double> seq;
    double r = ring;
    while (seq.empty() || seq.back() < now) {
        const CalendarParts p = PartsOf(r);
        const int timeOfDay = ((p.hour + rule.stepHour) * 60 + p.minute + rule.stepMinute) % 1440;
        std::optional<double> day;
        if (rule.monthCount == 0) {
            // Every selected day after the ring day.
            for (double d = MakeDate(p.year, p.month, p.day) + 1; !day; d += 1)
                if (selectedDay(rule, d)) day = d;
        } else {
            // The first selected day of each searched month.
            int64_t month = int64_t{p.year} * 12 + p.month - 1 + rule.monthCount;
            for (; !day; month += rule.monthCount + 1) day = firstSelectedInMonth(rule, month);
        }
        r = *day + MakeTime(timeOfDay / 60, timeOfDay % 60, 0);
        seq.push_back(r);
    }
    return seq;
}

// A small deterministic generator, so that every run checks the same sample.
class Lcg {
public:
    uint32_t next(uint32_t bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(m_state >> 33) % bound;
    }

private:
    uint64_t m_state = 20300603;
};

TEST(Recurrence, WeekdayRulesMatchAWalkThroughTheCalendar) {
    Lcg rng;
    const double from = MakeDate(1990, 1, 1);
    const auto span = static_cast<uint32_t>(MakeDate(2200, 12, 31) - from);
    for (int weeks = 1; weeks < 32; ++weeks) {
        for (int weekdays = 1; weekdays < 128; ++weekdays) {
            WeekdayRule rule{weeks, weekdays, static_cast<int>(rng.next(4)), 0, 0};
            if (rng.next(3) == 0) {
                rule.stepHour = static_cast<int>(rng.next(24));
                rule.stepMinute = static_cast<int>(rng.next(60));
            }
            const double ring = from + rng.next(span) + MakeTime(rng.next(24), rng.next(60), 0);
            // Long enough for several searched months at every month count.
            const double now = ring + 30 + rng.next(200) * (rule.monthCount + 1);
            // Any day code above 400 that stays at most 511 once the fraction rounds it.
            const double step = rule.monthCount * 512 + 401 + rng.next(110) +
                                MakeTime(rule.stepHour, rule.stepMinute, 0);
            const double mask = weekdays | weeks << 7;

            Kuroba k = tableWith(alarm(
                {.ringTime = ring, .repeatStep = step, .weekdayMask = mask, .endTime = kForever}));
            Outcome o = fire(k, now);
            ASSERT_TRUE(o.successor);
            std::vector<double> found = o.sink.occurrences;
            found.push_back(o.successor->RingTime);
            const std::vector<double> expected = walkCalendar(rule, ring, now);
            ASSERT_EQ(found.size(), expected.size())
                << "weeks " << weeks << " weekdays " << weekdays << " months " << rule.monthCount;
            for (size_t i = 0; i < found.size(); ++i)
                ASSERT_TRUE(sameMinute(found[i], expected[i]))
                    << "occurrence " << i << " weeks " << weeks << " weekdays " << weekdays
                    << " months " << rule.monthCount;
        }
    }
}

}  // namespace
