/*
 * Calls AwayReporter directly, without a clock tick, and checks what it leaves in the history
 * lines, in the host's midoku flag and in its minimized state. Both tests put lines into the
 * history first, so that a report is seen to be appended and older lines to survive.
 */
#include <gtest/gtest.h>

#include "core/engine/catch_up.h"
#include "support/ticking_clock.h"

namespace {

TEST(AwayReporter, OrdinaryAlarmsLeaveTheAwayMarkAndAHistoryLine) {
    struct Case {
        QString message;
        bool reported;
    };
    const Case cases[] = {{QStringLiteral("会議"), true},
                          {QStringLiteral("#timesignal時報"), false},
                          {QStringLiteral("#defaultbeep"), false}};
    for (const Case& cs : cases) {
        TickingClock c;
        c.k.history.HistoryLines << QStringLiteral("earlier");
        c.host.minimized = true;
        c.add(
            {.ringTime = c.at(9, 0), .message = cs.message, .sound = QStringLiteral("/snd/x.wav")});
        AwayReporter away;
        away.IntervalRingsMissed(c.k, 17);
        // The ring time moves between the two calls, and the expected dated line says 10時00分: it
        // is built from the record as it stands at the second call.
        c.k.Alarms[0].RingTime = c.at(10, 0);
        away.OccurrenceMissed(c.k);
        const QStringList expected =
            cs.reported
                ? QStringList{QStringLiteral("earlier"),
                              QStringLiteral("上記のアラームは留守中に17回鳴っています。"),
                              QStringLiteral("1997年10月23日 木曜日 10時00分  会議  /snd/x.wav")}
                : QStringList{QStringLiteral("earlier")};
        EXPECT_EQ(c.k.history.HistoryLines, expected) << cs.message.toStdString();
        EXPECT_EQ(c.host.midoku, cs.reported);
        EXPECT_EQ(c.host.minimized, !cs.reported);
    }
}

TEST(AwayReporter, ReportsGoPastTheRingLineLimit) {
    TickingClock c;
    for (int i = 0; i < 100; ++i) c.k.history.HistoryLines << QString::number(i);
    c.add({.ringTime = c.at(9, 0), .message = QStringLiteral("会議")});
    AwayReporter away;
    away.IntervalRingsMissed(c.k, 3);
    // 100 old lines plus one count line make 101, and "0" still comes first, so nothing was
    // trimmed.
    EXPECT_EQ(c.k.history.HistoryLines.size(), 101);
    EXPECT_EQ(c.k.history.HistoryLines.first(), QStringLiteral("0"));
}

}  // namespace
