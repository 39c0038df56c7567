/*
 * Runs clock ticks one by one and reads what the host was given: the date, clock, notice and
 * next-alarm lines, and the window's caption and size. The clock starts at 9:00 on 1997-10-23, and
 * tests move it by hand through host.now. When host.clockVisible is false the layout is compact:
 * the date line then carries the time and the notice as well, and the notice line is left alone.
 * The turn of the notices carries over from tick to tick, so results depend on how many ticks ran
 * before.
 */
#include <gtest/gtest.h>

#include "core/engine/clock_tick.h"
#include "core/notices/bulletin_board.h"
#include "support/ticking_clock.h"

namespace {

TEST(ClockTickDisplay, TheNoticeLineShowsOneNoticePerTickInTurn) {
    TickingClock c;
    for (const QString& n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        PostBulletin(c.k, n, c.at(12, 0));
    QStringList seen;
    // The fourth tick wraps round to the first notice, so five ticks over three notices give A, B,
    // C, A, B.
    for (int i = 0; i < 5; ++i) {
        c.tick();
        seen << c.host.disp;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(ClockTickDisplay, AnExpiredNoticeIsShownOnceMoreThenGone) {
    TickingClock c;
    PostBulletin(c.k, QStringLiteral("A"), c.at(8, 59));
    PostBulletin(c.k, QStringLiteral("B"), c.at(12, 0));
    PostBulletin(c.k, QStringLiteral("C"), c.at(12, 0));
    QStringList seen;
    // A ran out at 8:59, but the first tick still shows it and then removes it. C, the last
    // notice, moves into A's slot while the turn has already gone on to the second slot, so B
    // comes next, then C from the first slot, and the two go on alternating.
    for (int i = 0; i < 5; ++i) {
        c.tick();
        seen << c.host.disp;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(c.board(),
              (QStringList{QStringLiteral("C"),
                           QStringLiteral("B")}));  // the last notice took the freed slot
}

TEST(ClockTickDisplay, ANoticeExpiresAtTheMinuteOfItsExpiry) {
    TickingClock c;
    // The expiry equals the current minute, which already counts as expired: the notice is shown
    // for one tick and is off the board when that tick ends.
    PostBulletin(c.k, QStringLiteral("A"), c.at(9, 0));
    c.tick();
    EXPECT_EQ(c.host.disp, QStringLiteral("A"));
    EXPECT_EQ(c.k.board.BulletinCount, 0);
    c.tick();
    EXPECT_EQ(c.host.disp, QStringLiteral(""));
}

TEST(ClockTickDisplay, BothLayoutsShowTheNoticeOrTheStoppedDisplay) {
    struct Case {
        bool compact;
        bool stopped;
        QStringList notices;
        QString date;
        QString disp;
    };
    const Case cases[] = {
        {false,
         false,
         {QStringLiteral("会議")},
         QStringLiteral("1997年10月23日 木曜日"),
         QStringLiteral("会議")},
        {false,
         true,
         {QStringLiteral("会議")},
         QStringLiteral("1997年10月23日 木曜日"),
         QStringLiteral("- 停止中 -")},
        {false, true, {}, QStringLiteral("1997年10月23日 木曜日"), QStringLiteral("- 停止中 -")},
        {false, false, {}, QStringLiteral("1997年10月23日 木曜日"), QStringLiteral("")},
        {true,
         false,
         {QStringLiteral("会議")},
         QStringLiteral("10/23木 9時05分 会議"),
         QStringLiteral("unchanged")},
        {true,
         true,
         {QStringLiteral("会議")},
         QStringLiteral("10/23木 9時05分 - 停止中 -"),
         QStringLiteral("unchanged")},
        {true, false, {}, QStringLiteral("10/23木 9時05分 "), QStringLiteral("unchanged")},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.date.toStdString() + " / " + cs.disp.toStdString());
        TickingClock c;
        c.host.now = c.at(9, 5) + MakeTime(0, 0, 30);
        for (const QString& n : cs.notices) PostBulletin(c.k, n, c.at(12, 0));
        // The stopped text takes the place of a notice and of an empty line alike.
        c.k.board.DispStop = cs.stopped;
        c.host.clockVisible = !cs.compact;
        // A marker text: the compact layout must leave it untouched, while the full layout
        // overwrites it, with an empty text if there is no notice.
        c.host.disp = QStringLiteral("unchanged");
        c.tick();
        EXPECT_EQ(c.host.date, cs.date);
        EXPECT_EQ(c.host.disp, cs.disp);
        if (!cs.compact) {
            EXPECT_EQ(c.host.ampm, QStringLiteral("9時05分"));
        }
    }
}

TEST(ClockTickDisplay, TheDateAndClockLinesChangeOncePerMinute) {
    TickingClock c;
    // Without option flags the clock line uses the 12-hour form with 午前 and 午後, in which midnight
    // reads 午前0時 and not 12時.
    c.k.settings.OptionFlags = 0;
    c.host.now = c.at(23, 59);
    c.tick();
    // Two seconds later it is still 23:59. dateCaptions collects the captions written, and this
    // tick must add none.
    c.host.now += MakeTime(0, 0, 2);
    c.tick();
    EXPECT_EQ(c.host.dateCaptions, QStringList{QStringLiteral("1997年10月23日 木曜日")});
    EXPECT_EQ(c.host.ampm, QStringLiteral("午後11時59分"));
    c.host.now = c.at(0, 0, 1);
    c.tick();
    EXPECT_EQ(c.host.dateCaptions, (QStringList{QStringLiteral("1997年10月23日 木曜日"),
                                                QStringLiteral("1997年10月24日 金曜日")}));
    EXPECT_EQ(c.host.ampm, QStringLiteral("午前0時00分"));
}

TEST(ClockTickDisplay, TheCompactLineIsWrittenOnlyWhenItChanges) {
    TickingClock c;
    c.host.clockVisible = false;
    c.tick();
    c.tick();
    // Two ticks within one minute leave one caption. The space at its end stands before the
    // notice, which is empty here.
    EXPECT_EQ(c.host.dateCaptions, QStringList{QStringLiteral("10/23木 9時00分 ")});
}

TEST(ClockTickDisplay, TheDragCaptionGoesOnceTheWindowStandsStill) {
    struct Case {
        QString caption;
        bool moved;
        bool compact;
        QString captionAfter;
        int width, height;
    };
    // The window counts as moved when host.left differs from LastLeft. While it moves, the caption
    // and the 1000 by 500 size stay; once it is still, the caption is cleared and the size goes
    // back to the full or compact one. A single space counts as a caption, whereas an empty
    // caption means no resize.
    const Case cases[] = {
        {QStringLiteral("この部分をつかんで移動"), true, false,
         QStringLiteral("この部分をつかんで移動"), 1000, 500},
        {QStringLiteral("この部分をつかんで移動"), false, false, QStringLiteral(""), 2235, 1710},
        {QStringLiteral("この部分をつかんで移動"), false, true, QStringLiteral(""), 2235, 321},
        {QStringLiteral(" "), false, false, QStringLiteral(""), 2235, 1710},
        {QStringLiteral(""), false, false, QStringLiteral(""), 1000, 500},
    };
    for (const Case& cs : cases) {
        TickingClock c;
        c.k.FullWidth = 2235;
        c.k.FullHeight = 1710;
        c.k.CompactHeight = 321;
        c.k.LastLeft = 3000;
        c.k.LastTop = 4500;
        c.host.left = cs.moved ? 3150 : 3000;
        c.host.top = 4500;
        c.host.width = 1000;
        c.host.height = 500;
        c.host.caption = cs.caption;
        c.host.clockVisible = !cs.compact;
        c.tick();
        EXPECT_EQ(c.host.caption, cs.captionAfter)
            << cs.caption.toStdString() << cs.moved << cs.compact;
        EXPECT_EQ(c.host.width, cs.width);
        EXPECT_EQ(c.host.height, cs.height);
        // The position is stored on a moving tick too; otherwise the next tick would see the same
        // move again and the caption would never go.
        if (!cs.caption.isEmpty()) {
            EXPECT_EQ(c.k.LastLeft, c.host.left);
        }
    }
}

TEST(ClockTickDisplay, AMovedWindowLosesItsCaptionAtTheFirstStillTick) {
    TickingClock c;
    c.k.FullWidth = 2235;
    c.k.FullHeight = 1710;
    c.k.LastLeft = c.host.left;
    c.k.LastTop = c.host.top;
    c.host.caption = QStringLiteral("この部分をつかんで移動");
    c.host.left += 300;
    // This tick sees a move of 300 and stores the new position; the second tick compares against
    // that and finds the window still.
    c.tick();
    EXPECT_FALSE(c.host.caption.isEmpty());
    c.tick();
    EXPECT_TRUE(c.host.caption.isEmpty());
}

TEST(ClockTickDisplay, TheNextAlarmLineSkipsTimeSignalsAndTheDefaultAlarm) {
    struct Case {
        int16_t options;
        QStringList messages;
        QString next;
    };
    const Case cases[] = {
        {1, {}, QStringLiteral("no alarm")},
        {1, {QStringLiteral("#timesignal正午")}, QStringLiteral("no alarm")},
        {1,
         {QStringLiteral("#timesignal正午"), QStringLiteral("会議")},
         QStringLiteral("10/24金 9時05分")},
        {0, {QStringLiteral("会議")}, QStringLiteral("10/23木 午前9時05分")},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.next.toStdString());
        TickingClock c;
        c.k.settings.OptionFlags = cs.options;
        int day = 0;
        // Each message is put one day later than the one before, so the date in the line tells
        // which alarm was picked: 10/24 means that the time signal on 10/23 was passed over.
        for (const QString& m : cs.messages) c.add({.ringTime = c.at(9, 5, day++), .message = m});
        RefreshNextAlarm(c.k);
        EXPECT_EQ(c.host.next, cs.next);
    }
}

TEST(ClockTickDisplay, ATickWithNothingDueEndsCatchUp) {
    TickingClock c;
    c.add({.ringTime = c.at(9, 1), .message = QStringLiteral("later")});
    // The added alarm is due at 9:01, a minute ahead of the clock, so the tick rings nothing,
    // clears both flags and leaves the table as it was.
    c.k.StartupCatchUp = true;
    c.k.AlarmHeldBack = true;
    c.tick();
    EXPECT_FALSE(c.k.StartupCatchUp);
    EXPECT_FALSE(c.k.AlarmHeldBack);
    EXPECT_EQ(c.k.AlarmCount(), 2);
}

}  // namespace
