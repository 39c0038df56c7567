// A machine that slept: the first tick after the wall clock jumped ahead catches up on what came
// due meanwhile, as after a start, and the jump itself is recognised.
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/engine/clock_tick.h"
#include "core/engine/tick_phase.h"
#include "support/ticking_clock.h"

namespace {

const double kOneHour = 1.0 / 24;
const double kForEver = MakeDate(9998, 11, 30);

TEST(Resume, AThreeHourJumpIsCaughtUpAtTheNextTick) {
    TickingClock c;
    c.host.now = c.at(8, 59) + MakeTime(0, 0, 58);
    c.add({.ringTime = c.at(9, 0),
           .message = QStringLiteral("定時"),
           .repeatStep = kOneHour,
           .endTime = kForEver,
           .sound = QStringLiteral("/snd/bell.wav")});
    c.add({.ringTime = c.at(10, 30), .message = QStringLiteral("会議")});
    c.tick();  // awake: nothing due yet
    ASSERT_TRUE(c.messages().isEmpty());

    // The lid closed at 8:59:58 and opened three hours later.
    c.host.now += 3 * kOneHour;
    c.host.minimized = true;
    c.tick();
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("定時")});
    EXPECT_EQ(c.k.history.HistoryLines,
              (QStringList{QStringLiteral("1997年10月23日 木曜日 9時00分  定時  /snd/bell.wav"),
                           QStringLiteral("上記のアラームは留守中に3回鳴っています。")}));
    EXPECT_TRUE(c.host.midoku);
    EXPECT_FALSE(c.host.minimized);
    // The hourly alarm moved on past the jump; the meeting missed meanwhile is next.
    ASSERT_EQ(c.k.AlarmCount(), 3);
    EXPECT_EQ(c.k.Alarms[0].Message, QStringLiteral("会議"));
    EXPECT_DOUBLE_EQ(c.k.Alarms[1].RingTime, c.at(12, 0));

    c.tick();
    EXPECT_EQ(c.messages(), (QStringList{QStringLiteral("定時"), QStringLiteral("会議")}));
    c.tick();
    EXPECT_EQ(c.messages().size(), 2);  // nothing more was due
}

TEST(Resume, TheWallClockRunningAheadOfTheTimerIsAJump) {
    const int64_t last =
        QDateTime(QDate(2030, 1, 1), QTime(9, 0, 0, kTickLagMs)).toMSecsSinceEpoch();
    const struct {
        const char* name;
        int64_t after;  // ms from the last tick
        int interval;
        bool jumped;
    } cases[] = {
        {"a tick on time", 2000, 2000, false},
        {"a tick a little late on a busy machine", 2900, 2000, false},
        {"a held-back alarm's long interval", 20000, 20000, false},
        {"a short sleep", 3500, 2000, true},
        {"three hours asleep", 3 * 3600 * 1000, 2000, true},
        {"asleep during the long interval", 25000, 20000, true},
        {"the clock set back", -60000, 2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WallClockJumpedAhead(last, last + c.after, c.interval), c.jumped);
    }
}

}  // namespace
