/*
 * Checks what a clock tick does with a due alarm: ring it, record it in the history, post its
 * notice and remove it, or hold it back. Each test fills a TickingClock with alarms, sets the
 * host's time where needed, runs ticks by hand and reads the outcome from the host's recorded
 * windows, interval and display and from the Kuroba state. One tick handles at most one due alarm,
 * the first in the list. An alarm is held back while the alarm list is open or the board is too
 * full for its notice; it then stays in the list, rings again on each tick, and slows the interval
 * from 2000 to 20000.
 */
#include <gtest/gtest.h>

#include "core/engine/clock_tick.h"
#include "core/notices/bulletin_board.h"
#include "core/notices/history.h"
#include "support/ticking_clock.h"

namespace {

const QString kListOpenNote =
    QStringLiteral("アラーム予約を更新します.「予約」ウィンドウを閉じてください.");
const QString kBoardFullNote = QStringLiteral(
    "掲示欄に掲示する文が多すぎます。掲示欄をクリックして、必要のなくなったものを削除してください"
    "。");
// Times are doubles counted in days, so an hour is 1/24. The 1.0 keeps the division from being
// done in integers, which would give 0.
const double kOneHour = 1.0 / 24;

// The time passed is noon of the next day, later than these tests run, so the board stays as full
// as it was made. An ASSERT that fails here leaves only this helper, not the calling test.
void fillBoard(TickingClock& c, int notices) {
    for (int i = 0; i < notices; ++i)
        ASSERT_TRUE(PostBulletin(c.k, QString::number(i), c.at(12, 0, 1)));
}

// The second alarm must wait for the next tick, and it moves to the front of the list as soon as
// the first has rung and been removed.
TEST(AlarmCheck, TwoAlarmsDueTogetherRingOnConsecutiveTicks) {
    TickingClock c;
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("一"),
           .sound = QStringLiteral("/snd/one.wav")});
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("二"),
           .sound = QStringLiteral("/snd/two.wav")});
    c.tick();
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("一")});
    EXPECT_EQ(c.played(), QStringList{QStringLiteral("/snd/one.wav")});
    // Three records to begin with: the two added here and the default alarm a TickingClock starts
    // with. That one is part of each AlarmCount below.
    ASSERT_EQ(c.k.AlarmCount(), 2);
    EXPECT_EQ(c.k.Alarms[0].Message, QStringLiteral("二"));
    c.host.now += MakeTime(0, 0, 32);  // the first message window closed by itself
    c.tick();
    EXPECT_EQ(c.messages(), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_EQ(c.played(),
              (QStringList{QStringLiteral("/snd/one.wav"), QStringLiteral("/snd/two.wav")}));
    EXPECT_EQ(c.k.history.HistoryLines,
              (QStringList{QStringLiteral("1997年10月23日 木曜日 9時00分  一  /snd/one.wav"),
                           QStringLiteral("1997年10月23日 木曜日 9時00分  二  /snd/two.wav")}));
    EXPECT_EQ(c.k.AlarmCount(), 1);  // the default alarm is left
    EXPECT_EQ(c.host.next, QStringLiteral("no alarm"));
    EXPECT_EQ(c.host.interval, 2000);
    EXPECT_EQ(c.host.restarts, 2);
    EXPECT_FALSE(c.k.AlarmHeldBack);
    // A further tick with nothing due must not ring the last alarm again.
    c.tick();
    EXPECT_EQ(c.messages().size(), 2);
}

TEST(AlarmCheck, TheMessageWindowShowsTheRingTimeAndTheMessageWithoutMarker) {
    TickingClock c;
    // With no option flag set, 13:05 is written on the twelve-hour clock, as 午後1時05分.
    c.k.settings.OptionFlags = 0;
    c.add({.ringTime = c.at(13, 5), .message = QStringLiteral("会議の時間です")});
    c.host.now = c.at(13, 5);
    c.tick();
    ASSERT_EQ(c.host.messages.size(), 1u);
    EXPECT_EQ(c.host.messages[0].nowText, QStringLiteral("1997年10月23日 木曜日 午後1時05分"));
    EXPECT_EQ(c.host.messages[0].note, QStringLiteral(""));
    EXPECT_TRUE(c.host.timerRunning);
}

TEST(AlarmCheck, AnEmptySoundPlaysTheDefaultAndTheHistoryKeepsItEmpty) {
    TickingClock c;
    c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("朝")});
    c.tick();
    EXPECT_EQ(c.played(), QStringList{TickingClock::kDefaultSound});
    // The line ends in the two blanks that separate message and sound, since the alarm's own empty
    // sound is written and not the default that played.
    EXPECT_EQ(c.k.history.HistoryLines,
              QStringList{QStringLiteral("1997年10月23日 木曜日 9時00分  朝  ")});
}

TEST(AlarmCheck, ATimeSignalRingsWithoutWindowOrHistoryAndPostsItsNotice) {
    TickingClock c;
    // The marker in front of the message makes this a time signal. It is cut off before the notice
    // is posted, so only 正午 reaches the board.
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("#timesignal正午"),
           .bulletinPeriod = 2 * kOneHour,
           .sound = QStringLiteral("/snd/chime.wav")});
    c.tick();
    EXPECT_EQ(c.played(), QStringList{QStringLiteral("/snd/chime.wav")});
    EXPECT_TRUE(c.host.messages.empty());
    EXPECT_TRUE(c.k.history.HistoryLines.isEmpty());
    EXPECT_EQ(c.board(), QStringList{QStringLiteral("正午")});
    // Rung at 9:00 with a period of two hours, so the notice runs out at 11:00.
    EXPECT_EQ(c.k.board.BulletinExpiry[0], c.at(11, 0));
    EXPECT_EQ(c.k.AlarmCount(), 1);
}

TEST(AlarmCheck, TheNoticeExpiresAfterTheAlarmsPeriod) {
    struct Case {
        double period;  // months x 512 + days, hours and minutes in the fraction
        double expiry;
    };
    // Months are added by calendar, then days, then the fraction. For 3 * 512 + 10 and 1:45, 23
    // October 9:30 becomes 23 January, then 2 February, then 11:15. The last case crosses
    // midnight: 9:30 plus 15 hours is 0:30 the next day.
    const Case cases[] = {
        {2 * kOneHour, TickingClock::at(11, 30)},
        {1, TickingClock::at(9, 30, 1)},
        {512, MakeDate(1997, 11, 23) + MakeTime(9, 30, 0)},
        {3 * 512 + 10 + MakeTime(1, 45, 0), MakeDate(1998, 2, 2) + MakeTime(11, 15, 0)},
        {MakeTime(15, 0, 0), TickingClock::at(0, 30, 1)},
    };
    for (const Case& cs : cases) {
        TickingClock c;
        c.host.now = c.at(9, 30);
        c.add({.ringTime = c.at(9, 30),
               .message = QStringLiteral("掲示"),
               .bulletinPeriod = cs.period});
        c.tick();
        ASSERT_EQ(c.k.board.BulletinCount, 1) << cs.period;
        // Compared with a tolerance, because sums of day fractions are not exact in a double.
        EXPECT_DOUBLE_EQ(c.k.board.BulletinExpiry[0], cs.expiry) << cs.period;
    }
}

TEST(AlarmCheck, AFullBoardHoldsANoticeAlarmBackUntilANoticeIsDeleted) {
    TickingClock c;
    // Fifteen notices fill the board.
    fillBoard(c, 15);
    c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("会議"), .bulletinPeriod = kOneHour});
    // While the board stays full, each tick shows the window and plays the sound again, but leaves
    // the alarm, the history and the board as they were. The time moves on by the 20 seconds of
    // the slowed interval.
    for (int ring = 1; ring <= 3; ++ring) {
        c.tick();
        ASSERT_EQ(c.host.messages.size(), static_cast<size_t>(ring));
        EXPECT_EQ(c.host.messages.back().message, QStringLiteral("会議"));
        EXPECT_EQ(c.host.messages.back().note, kBoardFullNote);
        EXPECT_EQ(c.host.interval, 20000);
        EXPECT_TRUE(c.k.AlarmHeldBack);
        EXPECT_EQ(c.k.Alarms[0].Message, QStringLiteral("会議"));
        EXPECT_TRUE(c.k.history.HistoryLines.isEmpty());
        EXPECT_EQ(c.k.board.BulletinCount, 15);
        c.host.now += MakeTime(0, 0, 20);
    }
    EXPECT_EQ(c.played().size(), 3);
    // Frees one place. The next tick can post, so the alarm rings a last time with no note, its
    // notice takes index 14, and only now is a history line written.
    RemoveBulletin(c.k, 4);
    c.tick();
    ASSERT_EQ(c.host.messages.size(), 4u);
    EXPECT_EQ(c.host.messages.back().note, QStringLiteral(""));
    EXPECT_EQ(c.host.interval, 2000);
    EXPECT_FALSE(c.k.AlarmHeldBack);
    EXPECT_EQ(c.k.board.BulletinCount, 15);
    EXPECT_EQ(c.k.board.BulletinText[14], QStringLiteral("会議"));
    EXPECT_EQ(c.k.history.HistoryLines.size(), 1);
    EXPECT_EQ(c.k.AlarmCount(), 1);
}

TEST(AlarmCheck, AFullBoardLetsAlarmsWithoutANoticeRing) {
    TickingClock c;
    fillBoard(c, 15);
    // No bulletinPeriod is given, so there is nothing to post and the full board does not matter.
    c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("会議")});
    c.tick();
    ASSERT_EQ(c.host.messages.size(), 1u);
    EXPECT_EQ(c.host.messages[0].note, QStringLiteral(""));
    EXPECT_FALSE(c.k.AlarmHeldBack);
    EXPECT_EQ(c.k.AlarmCount(), 1);
}

TEST(AlarmCheck, TheOpenAlarmListHoldsTheAlarmBackUntilItCloses) {
    struct Case {
        QString message;
        QString shown;
        size_t windowsAfterClose;
    };
    // Held back, both kinds show a window, because the user has to be asked to close the list.
    // Once released, the ordinary alarm opens its third window, while the time signal rings
    // without one and the count stays at 2.
    const Case cases[] = {
        {QStringLiteral("会議"), QStringLiteral("会議"), 3},
        {QStringLiteral("#timesignal正午"), QStringLiteral("時報: 正午"), 2},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.message.toStdString());
        TickingClock c;
        c.add({.ringTime = c.at(9, 0), .message = cs.message});
        c.host.alarmListVisible = true;
        c.tick();
        c.tick();
        ASSERT_EQ(c.host.messages.size(), 2u);
        for (const auto& m : c.host.messages) {
            EXPECT_EQ(m.message, cs.shown);
            EXPECT_EQ(m.note, kListOpenNote);
        }
        EXPECT_EQ(c.played().size(), 2);
        EXPECT_EQ(c.host.interval, 20000);
        EXPECT_EQ(c.k.AlarmCount(), 2);
        EXPECT_TRUE(c.k.history.HistoryLines.isEmpty());

        c.host.alarmListVisible = false;
        c.tick();
        EXPECT_EQ(c.host.messages.size(), cs.windowsAfterClose);
        EXPECT_EQ(c.host.interval, 2000);
        EXPECT_EQ(c.k.AlarmCount(), 1);
    }
}

// The alarm held back while the list is open can go away in the list itself; the 20-second
// pace must not outlive it.
TEST(AlarmCheck, TheTickReturnsToTwoSecondsWhenNothingIsHeldBackAnyMore) {
    enum class Change { Deleted, MovedToTomorrow, AnotherStillDue };
    for (Change change : {Change::Deleted, Change::MovedToTomorrow, Change::AnotherStillDue}) {
        SCOPED_TRACE(static_cast<int>(change));
        TickingClock c;
        c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("会議")});
        c.add({.ringTime = c.at(12, 0), .message = QStringLiteral("昼")});
        c.host.alarmListVisible = true;
        c.tick();
        ASSERT_EQ(c.host.interval, 20000);
        ASSERT_TRUE(c.k.AlarmHeldBack);
        // What the list's commands do with the held-back record.
        switch (change) {
            case Change::Deleted:
                // Deleting moves the last record into the gap, which breaks the order by ring
                // time. SortAlarms below restores it before the next tick looks at the front of
                // the list.
                c.k.Alarms[0] = c.k.Alarms[static_cast<size_t>(c.k.AlarmCount() - 1)];
                c.k.Alarms.removeLast();
                break;
            case Change::MovedToTomorrow:
                c.k.Alarms[0].RingTime = c.k.Alarms[0].EndTime = c.at(9, 0, 1);
                break;
            case Change::AnotherStillDue:
                // Stands for a different alarm due at the same time. The list is still open, so
                // this one is held back in turn and the slow interval has to stay.
                c.k.Alarms[0].Message = QStringLiteral("別の会議");
                break;
        }
        SortAlarms(c.k);
        c.host.now += MakeTime(0, 0, 20);
        c.tick();
        const bool stillHeld = change == Change::AnotherStillDue;
        EXPECT_EQ(c.k.AlarmHeldBack, stillHeld);
        EXPECT_EQ(c.host.interval, stillHeld ? 20000 : 2000);
        // The first window came from the tick before the change. A second appears only if
        // something due is still waiting.
        EXPECT_EQ(c.host.messages.size(), stillHeld ? 2u : 1u);
        // The list is still open: nothing rings or changes behind it.
        c.host.now += MakeTime(0, 0, 2);
        c.tick();
        EXPECT_EQ(c.host.interval, stillHeld ? 20000 : 2000);
    }
}

TEST(AlarmCheck, TheHundredAndFirstRingLinePushesOutTheOldest) {
    TickingClock c;
    // Fills the history to its limit of 100 with "old 0" to "old 99". The ring adds a line at the
    // end, so "old 0" drops off the front and "old 1" becomes the first.
    for (int i = 0; i < 100; ++i) c.k.history.HistoryLines << QStringLiteral("old %1").arg(i);
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("会議"),
           .sound = QStringLiteral("/snd/bell.wav")});
    c.tick();
    ASSERT_EQ(c.k.history.HistoryLines.size(), 100);
    EXPECT_EQ(c.k.history.HistoryLines.first(), QStringLiteral("old 1"));
    EXPECT_EQ(c.k.history.HistoryLines.last(),
              QStringLiteral("1997年10月23日 木曜日 9時00分  会議  /snd/bell.wav"));
}

// Posting clears DispStop. The display first announces that there is a new notice, and shows its
// text only on the following tick.
TEST(AlarmCheck, PostingWhileTheDisplayIsStoppedShowsTheNewNotice) {
    TickingClock c;
    c.k.board.DispStop = true;
    c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("会議"), .bulletinPeriod = kOneHour});
    c.tick();
    EXPECT_FALSE(c.k.board.DispStop);
    EXPECT_EQ(c.host.disp, QStringLiteral("- 新しい掲示が出ました -"));
    c.tick();
    EXPECT_EQ(c.host.disp, QStringLiteral("会議"));
}

// A held-back alarm stays due, so a loop that ran until nothing was due would never end. It stops
// after the first tick instead, with the 8:30 alarm not yet rung and StartupCatchUp still set.
TEST(AlarmCheck, TheStartUpLoopEndsWhenTheFullBoardHoldsAnAlarmBack) {
    TickingClock c;
    fillBoard(c, 15);
    c.add({.ringTime = c.at(8, 0), .message = QStringLiteral("会議"), .bulletinPeriod = kOneHour});
    c.add({.ringTime = c.at(8, 30), .message = QStringLiteral("昼食")});
    const int64_t ticks = c.catchUp();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(c.host.messages.size(), 1u);
    EXPECT_EQ(c.host.messages[0].note, kBoardFullNote);
    EXPECT_TRUE(c.k.StartupCatchUp);
    EXPECT_EQ(c.k.AlarmCount(), 3);
}

TEST(AlarmCheck, AFullBoardHoldsBackOnlyAlarmsThatWouldPost) {
    struct Case {
        const char* name;
        QString message;
        int32_t group;
        bool catchUp;
        bool heldBack;
    };
    // During catch-up an overdue time signal, or a shared alarm already handled, is removed
    // without a window or a notice, so a full board has no reason to hold it. Outside catch-up
    // both would post and are held back. An ordinary alarm posts in either mode.
    const Case cases[] = {
        {"time signal", QStringLiteral("#timesignal正午"), 0, false, true},
        {"time signal catching up", QStringLiteral("#timesignal正午"), 0, true, false},
        {"handled shared catching up", QStringLiteral("共有"), 5, true, false},
        {"handled shared", QStringLiteral("共有"), 5, false, true},
        {"ordinary catching up", QStringLiteral("会議"), 0, true, true},
    };
    for (const Case& cs : cases) {
        TickingClock c;
        c.k.settings.SharedGroupIndex = 5;
        // Lies after the 9:00 ring time, which is what makes the alarms of group 5 count as
        // handled.
        c.k.settings.SharedDoneTime = c.at(10, 0);
        fillBoard(c, 15);
        c.add({.ringTime = c.at(9, 0),
               .message = cs.message,
               .bulletinPeriod = kOneHour,
               .group = cs.group});
        // Set by hand so that a single tick runs in catch-up mode, without the start-up loop
        // around it.
        c.k.StartupCatchUp = cs.catchUp;
        c.tick();
        EXPECT_EQ(c.k.AlarmHeldBack, cs.heldBack) << cs.name;
        EXPECT_EQ(c.k.AlarmCount(), cs.heldBack ? 2 : 1) << cs.name;
        EXPECT_EQ(c.k.board.BulletinCount, 15) << cs.name;
        if (!cs.heldBack) {
            EXPECT_TRUE(c.host.messages.empty()) << cs.name;
        }
    }
}

TEST(AlarmCheck, TheStartUpLoopRingsEveryOverdueAlarmThenEnds) {
    TickingClock c;
    c.add({.ringTime = c.at(8, 0), .message = QStringLiteral("八時")});
    c.add({.ringTime = c.at(8, 30), .message = QStringLiteral("八時半")});
    const int64_t ticks = c.catchUp();
    // One tick for each overdue alarm, and a third that finds nothing due and ends the loop.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(c.messages(), (QStringList{QStringLiteral("八時"), QStringLiteral("八時半")}));
    EXPECT_EQ(c.k.history.HistoryLines.size(), 2);
    EXPECT_FALSE(c.host.midoku);
}

// A time signal is written as 時報: and its text, #defaultbeep as DefaultBeep, and other messages
// unchanged. The sound follows as stored, even when it is empty.
TEST(AlarmCheck, HistoryEntryTextNamesTheMarkerKind) {
    struct Case {
        QString message;
        QString sound;
        QString line;
    };
    const Case cases[] = {
        {QStringLiteral("会議"), QStringLiteral("C:\\sounds\\bell.wav"),
         QStringLiteral("1997年10月23日 木曜日 9時00分  会議  C:\\sounds\\bell.wav")},
        {QStringLiteral("#timesignal正午"), QStringLiteral(""),
         QStringLiteral("1997年10月23日 木曜日 9時00分  時報: 正午  ")},
        {QStringLiteral("#defaultbeep"), QStringLiteral("/d.wav"),
         QStringLiteral("1997年10月23日 木曜日 9時00分  DefaultBeep  /d.wav")},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.message.toStdString());
        TickingClock c;
        c.add({.ringTime = c.at(9, 0), .message = cs.message, .sound = cs.sound});
        // Called directly, without a tick, as ringing would remove the record. Index 0 is the
        // alarm just added, which stands before the default one.
        EXPECT_EQ(HistoryEntryText(c.k, 0), cs.line);
    }
}

}  // namespace
