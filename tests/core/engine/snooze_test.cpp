/*
 * Checks how a snooze becomes a new alarm, first the time arithmetic alone and then a whole tick.
 * Two tables cover MinutesAfter, which counts from the start of the current minute, and
 * FullMinutesAfter, which rounds up to a minute's start. The later tests build a Clock with one
 * due alarm, run Timer_Timer once and read the outcome from the recorded windows and the alarm
 * table. Changes to the host, such as an open alarm list, must come before that tick.
 */
#include "core/engine/snooze.h"

#include <gtest/gtest.h>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/store/startup.h"
#include "support/fake_host.h"

namespace {

double at(int y, int mo, int d, int h, int mi, int s = 0) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

// Seconds are dropped before adding: 10:41:35 plus 5 gives 10:46, not 10:46:35. The comparison is
// exact, so the result must be the very double that at() builds.
TEST(MinutesAfter, CountsFromTheCurrentMinuteAcrossDaysAndYears) {
    const struct {
        double now;
        int minutes;
        double expected;
    } cases[] = {
        {at(2030, 1, 1, 10, 41, 35), 5, at(2030, 1, 1, 10, 46)},
        {at(2030, 1, 1, 10, 41, 0), 60, at(2030, 1, 1, 11, 41)},
        {at(2030, 12, 31, 23, 58, 59), 5, at(2031, 1, 1, 0, 3)},
        {at(2032, 2, 28, 23, 30), 45, at(2032, 2, 29, 0, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minutes << " minutes after " << c.now);
        EXPECT_EQ(MinutesAfter(c.now, c.minutes), c.expected);
    }
}

// The sum is rounded up: 10:41:35 plus 5 is 10:46:35, so 10:47. A sum already on a minute's start
// stays there, as 10:41:00 plus 1 gives 10:42.
TEST(FullMinutesAfter, NeverRingsBeforeTheWholeSnoozeHasPassed) {
    const struct {
        double now;
        int minutes;
        double expected;
    } cases[] = {
        // A press 16.4 s into a minute: one minute later is 17:01:16.4, so 17:02.
        {at(2030, 1, 1, 17, 0, 16) + 0.4 / 86400, 1, at(2030, 1, 1, 17, 2)},
        {at(2030, 1, 1, 10, 41, 35), 5, at(2030, 1, 1, 10, 47)},
        {at(2030, 1, 1, 10, 41, 1), 60, at(2030, 1, 1, 11, 42)},
        // Right at a minute's start the snooze ends at a minute's start.
        {at(2030, 1, 1, 10, 41, 0), 1, at(2030, 1, 1, 10, 42)},
        {at(2030, 1, 1, 10, 41, 0) + 0.3 / 86400, 1, at(2030, 1, 1, 10, 43)},
        {at(2030, 12, 31, 23, 58, 59), 1, at(2031, 1, 1, 0, 0)},
        {at(2030, 12, 31, 23, 59, 59) + 0.7 / 86400, 5, at(2031, 1, 1, 0, 5)},
        {at(2032, 2, 28, 23, 30, 30), 45, at(2032, 2, 29, 0, 16)},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(row++));
        const double ring = FullMinutesAfter(c.now, c.minutes);
        // Times are in days, so 1e-9 is about 0.09 ms: room for rounding in the fractions of a
        // second, far too little to hide a wrong minute.
        EXPECT_NEAR(ring, c.expected, 1e-9);
        // Checks the promise itself, apart from the expected column: in seconds, the wait is no
        // shorter than the snooze.
        EXPECT_GE((ring - c.now) * 86400.0, c.minutes * 60.0 - 1e-3);
    }
}

// One alarm due now and the default alarm; the clock's user snoozes every window.
struct Clock {
    Kuroba k;
    FakeHost host;
    // AddAlarm takes its record from k.WorkAlarm, so that is filled first. A negative sharedGroup
    // leaves the setting as it is.
    explicit Clock(const AlarmRecord& due, int sharedGroup = -1) {
        k.host.use(host);
        k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("共有ｱﾗｰﾑ")};
        if (sharedGroup >= 0) k.settings.SharedGroupIndex = sharedGroup;
        k.WorkAlarm = due;
        AddAlarm(k);
        EnsureDefaultAlarm(k, QStringLiteral("/opt/pellory"));
        // Ten seconds late makes the alarm due and puts the snooze's end inside a minute: 9:00:10
        // plus 10 is 9:10:10, so the copy rings at 9:11.
        host.now = due.RingTime + 10.0 / 86400;
        host.snoozeAfter = 10;
    }
};

// EndTime equals the ring time and no step is set, so the alarm rings once unless a test changes
// that.
AlarmRecord dueAt(double when, const char* message, int group = 0) {
    AlarmRecord a;
    a.RingTime = when;
    a.EndTime = when;
    a.Message = QString::fromUtf8(message);
    a.GroupIndex = group;
    return a;
}

// A step of 1 repeats daily, which leaves three entries: the copy at 9:11 in group 0, the shared
// alarm moved to the next day, and the default alarm.
TEST(Snooze, ASharedAlarmsCopyIsTheUsersOwn) {
    AlarmRecord shared = dueAt(at(2030, 1, 1, 9, 0), "共有の朝会", 1);
    shared.RepeatStep = 1;
    shared.EndTime = at(2030, 12, 31, 9, 0);
    Clock c(shared, 1);
    Timer_Timer(c.k);
    ASSERT_EQ(c.k.AlarmCount(), 3);
    // Closed ten seconds after 9:00: ten whole minutes later is after 9:10.
    EXPECT_EQ(c.k.Alarms[0].RingTime, at(2030, 1, 1, 9, 11));
    EXPECT_EQ(c.k.Alarms[0].GroupIndex, 0);
    EXPECT_EQ(c.k.Alarms[0].Message, shared.Message);
    EXPECT_EQ(c.k.Alarms[1].RingTime, at(2030, 1, 2, 9, 0));
    EXPECT_EQ(c.k.Alarms[1].GroupIndex, 1);  // the shared alarm itself stays shared
}

// The host would answer every window with ten minutes, so a count of 1, the default alarm alone,
// shows that no copy was made.
TEST(Snooze, ATimeSignalShowsNoWindowAndSoCannotBeSnoozed) {
    Clock c(dueAt(at(2030, 1, 1, 9, 0), "#timesignal正時"));
    Timer_Timer(c.k);
    EXPECT_TRUE(c.host.messages.empty());
    EXPECT_EQ(c.k.AlarmCount(), 1);
}

// Both halves end with two alarms, for different reasons: a copy plus the default, or the held
// alarm plus the default. The ring time of entry 0 tells them apart.
TEST(Snooze, OnlyARingThatIsRescheduledOffersIt) {
    Clock ordinary(dueAt(at(2030, 1, 1, 9, 0), "会議"));
    Timer_Timer(ordinary.k);
    ASSERT_EQ(ordinary.host.messages.size(), 1u);
    EXPECT_TRUE(ordinary.host.messages[0].snoozable);
    EXPECT_EQ(ordinary.host.messages[0].snoozeMinutes, 5);
    EXPECT_EQ(ordinary.k.AlarmCount(), 2);  // the copy and the default alarm

    Clock held(dueAt(at(2030, 1, 1, 9, 0), "会議"));
    held.host.alarmListVisible = true;
    Timer_Timer(held.k);
    ASSERT_EQ(held.host.messages.size(), 1u);
    EXPECT_FALSE(held.host.messages[0].snoozable);
    EXPECT_EQ(held.k.AlarmCount(), 2);
    EXPECT_EQ(held.k.Alarms[0].RingTime, at(2030, 1, 1, 9, 0));  // still due, no copy
}

}  // namespace
