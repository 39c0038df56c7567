/*
 * Sets the host's clock at or past a ring time, runs either the start-up catch-up or one plain
 * tick, and then reads sounds, message windows, history, bulletins and the next ring time.
 * Catch-up folds the missed rings of an alarm into one ring or none and accounts for them in the
 * history, while a plain tick sounds even a late alarm. For alarms in the group named by
 * SharedGroupIndex, SharedDoneTime decides which rings count as handled already.
 */
#include <gtest/gtest.h>

#include "core/engine/clock_tick.h"
#include "support/ticking_clock.h"

namespace {

// Times are days held in a double, so an hour is 1/24. Adding such steps can leave a rounding
// error, which is why ring times are compared with EXPECT_DOUBLE_EQ.
const double kOneHour = 1.0 / 24;
const double kForEver = MakeDate(9998, 11, 30);
const int32_t kSharedGroup = 5;

TEST(CatchUp, AnHourlyAlarmOffForTwoAndAHalfHoursReportsThreeRings) {
    TickingClock c;
    c.host.now = c.at(11, 30);
    c.host.minimized = true;
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("定時"),
           .repeatStep = kOneHour,
           .endTime = kForEver,
           .sound = QStringLiteral("/snd/bell.wav")});
    // Rings fell due at 9:00, 10:00 and 11:00, so the count is 3, yet there is one window and one
    // sound. The next ring is the first whole step after 11:30, which is 12:00.
    c.catchUp();
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("定時")});
    EXPECT_EQ(c.played(), QStringList{QStringLiteral("/snd/bell.wav")});
    EXPECT_EQ(c.k.history.HistoryLines,
              (QStringList{QStringLiteral("1997年10月23日 木曜日 9時00分  定時  /snd/bell.wav"),
                           QStringLiteral("上記のアラームは留守中に3回鳴っています。")}));
    EXPECT_TRUE(c.host.midoku);
    EXPECT_FALSE(c.host.minimized);
    // One record is the alarm added above, which repeats and so stays; the other was in the table
    // from the start.
    ASSERT_EQ(c.k.AlarmCount(), 2);
    EXPECT_DOUBLE_EQ(c.k.Alarms[0].RingTime, c.at(12, 0));
    EXPECT_EQ(c.host.next, QStringLiteral("10/23木 12時00分"));
    EXPECT_FALSE(c.k.StartupCatchUp);
}

TEST(CatchUp, AMonthlyAlarmThreeMonthsBackRingsOnceAndListsEachMissedDate) {
    TickingClock c;
    c.host.now = MakeDate(1997, 10, 23) + MakeTime(10, 0, 0);
    c.add({.ringTime = MakeDate(1997, 7, 23) + MakeTime(9, 0, 0),
           .message = QStringLiteral("月例会"),
           .repeatStep = 512,
           .endTime = kForEver});
    c.catchUp();
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("月例会")});
    // Unlike the hourly alarm, which gets a single count line, each missed month has its own dated
    // line. The two spaces at the end separate the message from the sound name, which is empty
    // here.
    EXPECT_EQ(c.k.history.HistoryLines,
              (QStringList{QStringLiteral("1997年7月23日 水曜日 9時00分  月例会  "),
                           QStringLiteral("1997年8月23日 土曜日 9時00分  月例会  "),
                           QStringLiteral("1997年9月23日 火曜日 9時00分  月例会  "),
                           QStringLiteral("1997年10月23日 木曜日 9時00分  月例会  ")}));
    EXPECT_TRUE(c.host.midoku);
    // A step of 512 moves the ring by one calendar month: from 7/23 it passes 8/23, 9/23 and 10/23
    // and stops at 11/23, the first one after now.
    EXPECT_DOUBLE_EQ(c.k.Alarms[0].RingTime, MakeDate(1997, 11, 23) + MakeTime(9, 0, 0));
}

TEST(CatchUp, AwayLinesAreNotBoundByTheRingLineLimit) {
    TickingClock c;
    for (int i = 0; i < 99; ++i) c.k.history.HistoryLines << QStringLiteral("old %1").arg(i);
    c.host.now = MakeDate(1997, 10, 23) + MakeTime(10, 0, 0);
    c.add({.ringTime = MakeDate(1997, 7, 23) + MakeTime(9, 0, 0),
           .message = QStringLiteral("月例会"),
           .repeatStep = 512,
           .endTime = kForEver});
    c.catchUp();
    // 99 old lines and the four dates from July to October give 103.
    EXPECT_EQ(c.k.history.HistoryLines.size(), 103);
    EXPECT_EQ(c.k.history.HistoryLines.first(), QStringLiteral("old 0"));
}

TEST(CatchUp, AMissedTimeSignalIsRescheduledSilently) {
    TickingClock c;
    c.host.now = c.at(11, 30);
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("#timesignal時報"),
           .repeatStep = kOneHour,
           .endTime = kForEver,
           .bulletinPeriod = kOneHour});
    // Two and a half hours of misses leave no trace: even the bulletin period of an hour posts
    // nothing, and just the ring time moves on.
    c.catchUp();
    EXPECT_TRUE(c.played().isEmpty());
    EXPECT_TRUE(c.host.messages.empty());
    EXPECT_TRUE(c.k.history.HistoryLines.isEmpty());
    EXPECT_EQ(c.k.board.BulletinCount, 0);
    EXPECT_FALSE(c.host.midoku);
    EXPECT_DOUBLE_EQ(c.k.Alarms[0].RingTime, c.at(12, 0));
}

TEST(CatchUp, ATimeSignalLateOutsideCatchUpSoundsButReportsNothing) {
    TickingClock c;
    c.host.now = c.at(11, 30);
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("#timesignal時報"),
           .repeatStep = kOneHour,
           .endTime = kForEver});
    // A plain tick, not catch-up, so the signal sounds once although it is two and a half hours
    // late.
    c.tick();
    EXPECT_EQ(c.played().size(), 1);
    EXPECT_TRUE(c.k.history.HistoryLines.isEmpty());
    EXPECT_FALSE(c.host.midoku);
}

TEST(CatchUp, HandledSharedAlarmsAreSilentAndLaterOnesRing) {
    TickingClock c;
    c.k.settings.SharedGroupIndex = kSharedGroup;
    c.k.settings.SharedDoneTime = c.at(10, 0);
    c.host.now = c.at(11, 0);
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("済んだ共有"),
           .bulletinPeriod = kOneHour,
           .group = kSharedGroup,
           .sound = QStringLiteral("/snd/a.wav")});
    c.add({.ringTime = c.at(10, 30),
           .message = QStringLiteral("新しい共有"),
           .group = kSharedGroup,
           .sound = QStringLiteral("/snd/b.wav")});
    // The done time of 10:00 splits the two alarms: 9:00 lies before it, so that one makes no
    // sound, window, history line or bulletin, while 10:30 lies after it and rings as usual.
    c.catchUp();
    EXPECT_EQ(c.played(), QStringList{QStringLiteral("/snd/b.wav")});
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("新しい共有")});
    EXPECT_EQ(c.k.history.HistoryLines.size(), 1);
    EXPECT_EQ(c.k.board.BulletinCount, 0);
    EXPECT_DOUBLE_EQ(c.k.settings.SharedDoneTime, c.at(10, 0));  // left alone while catching up
    // Both one-time alarms are gone, the silent one too; the record left was there from the start.
    EXPECT_EQ(c.k.AlarmCount(), 1);
}

TEST(CatchUp, AHandledSharedIntervalAlarmReportsOnlyRingsAfterTheDoneTime) {
    TickingClock c;
    c.k.settings.SharedGroupIndex = kSharedGroup;
    c.k.settings.SharedDoneTime = c.at(9, 0);
    c.host.now = c.at(11, 30);
    c.add({.ringTime = c.at(6, 0),
           .message = QStringLiteral("共有定時"),
           .repeatStep = kOneHour,
           .endTime = kForEver,
           .group = kSharedGroup});
    // Of the rings at 6, 7, 8, 9, 10 and 11 o'clock, those up to the done time are left out, the
    // one at exactly 9:00 included. 10:00 and 11:00 remain, hence 2, and they are reported by the
    // count alone, with no window and no dated line.
    c.catchUp();
    EXPECT_TRUE(c.host.messages.empty());
    EXPECT_EQ(c.k.history.HistoryLines,
              QStringList{QStringLiteral("上記のアラームは留守中に2回鳴っています。")});
    EXPECT_TRUE(c.host.midoku);
    EXPECT_DOUBLE_EQ(c.k.Alarms[0].RingTime, c.at(12, 0));
}

TEST(CatchUp, ASharedAlarmRungOutsideCatchUpMovesTheDoneTime) {
    struct Case {
        double ring;
        bool window;
        double doneAfter;
    };
    // A shared alarm already handled still sounds outside catch-up but shows no window, and
    // does not take the done time back.
    const Case cases[] = {
        {TickingClock::at(11, 30), true, TickingClock::at(11, 30)},  // a one-time alarm's end
        {TickingClock::at(9, 30), false, TickingClock::at(10, 0)},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&cs - cases));
        TickingClock c;
        c.k.settings.SharedGroupIndex = kSharedGroup;
        c.k.settings.SharedDoneTime = c.at(10, 0);
        // The four extra seconds tell two candidates apart: a one-time alarm stores its ring time,
        // 11:30:00, as the done time and not the current 11:30:04.
        c.host.now = c.at(11, 30) + MakeTime(0, 0, 4);
        c.add({.ringTime = cs.ring, .message = QStringLiteral("共有"), .group = kSharedGroup});
        c.tick();
        EXPECT_EQ(c.played().size(), 1);
        EXPECT_EQ(c.host.messages.size(), cs.window ? 1u : 0u);
        EXPECT_DOUBLE_EQ(c.k.settings.SharedDoneTime, cs.doneAfter);
    }
}

TEST(CatchUp, ARepeatingSharedAlarmSetsTheDoneTimeToNow) {
    TickingClock c;
    c.k.settings.SharedGroupIndex = kSharedGroup;
    c.k.settings.SharedDoneTime = c.at(8, 0);
    c.host.now = c.at(11, 0) + MakeTime(0, 0, 4);
    c.add({.ringTime = c.at(11, 0),
           .message = QStringLiteral("共有定時"),
           .repeatStep = kOneHour,
           .endTime = kForEver,
           .group = kSharedGroup});
    c.tick();
    // Here the done time becomes the current 11:00:04, not the ring time 11:00:00 that a one-time
    // alarm would store.
    EXPECT_DOUBLE_EQ(c.k.settings.SharedDoneTime, c.host.now);
    EXPECT_DOUBLE_EQ(c.k.Alarms[0].RingTime, c.at(12, 0));
}

}  // namespace
