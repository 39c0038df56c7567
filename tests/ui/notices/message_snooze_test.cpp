/*
 * Rings a due alarm through the clock's real tick and answers its message window with keys and
 * clicks, to check what a snooze adds to the alarm table. A tick calls the host's messageWindow,
 * where SnoozeClock builds the window, queues the test's drive, blocks in run() and returns the
 * outcome to the tick. The results are read from the table, the options and the fake host once the
 * tick is over. The clock stands at 9:00:40 for the first ring, so the rounding up to a whole
 * minute shows in each snoozed time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/schedule/rule_encoding.h"
#include "core/store/startup.h"
#include "support/fake_host.h"
#include "support/wait_limits.h"
#include "ui/notices/frm_message.h"

namespace {

double at(int y, int mo, int d, int h, int mi, int s = 0) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

// A clock whose table holds one daily alarm due now (with a notice period, a sound and a
// group of its own) and the default alarm; its message window is the real one, driven by
// `drive` once it is on screen.
struct SnoozeClock {
    Kuroba k;
    FakeHost host;
    std::function<void(frmMessage&)> drive;
    QString focusedFirst;
    bool snoozeShown = false;

    // Builds the record anew on each call, so a test can compare against the alarm as it was even
    // after the tick has rescheduled the one in the table.
    AlarmRecord rung() const {
        AlarmRecord a;
        a.RingTime = at(2030, 1, 7, 9, 0);
        a.RepeatStep = 1;  // daily
        a.EndTime = kEditorForeverDate;
        a.BulletinPeriod = 2;  // two days on the board
        a.SoundFile = QStringLiteral("/usr/share/sounds/chime.wav");
        a.Message = QStringLiteral("朝会の準備");
        a.GroupIndex = 1;
        return a;
    }

    SnoozeClock() {
        k.host.use(host);
        // The rung alarm's GroupIndex of 1 refers to the second name, which lets a copy that lost
        // its group be told apart.
        k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
        AddAlarm(k, rung());
        EnsureDefaultAlarm(k, QStringLiteral("/opt/pellory"));
        host.now = at(2030, 1, 7, 9, 0, 40);
        host.messageWindow = [this](const MessageWindowContent& content) {
            frmMessage w(content, host);
            // A zero timer fires once run() has started the event loop, so drive finds the window
            // on screen.
            QTimer::singleShot(0, &w, [&] {
                // ADD_FAILURE records the problem and goes on, unlike an ASSERT, so the code below
                // still gets to close the window and the tick does not hang on it.
                if (!QTest::qWaitForWindowActive(&w, kEventTimeoutMs))
                    ADD_FAILURE() << "never active";
                if (QWidget* f = QApplication::focusWidget()) focusedFirst = f->objectName();
                snoozeShown = w.cmdSnooze->isVisible();
                if (drive) drive(w);
                // A shortcut presses its button with a short animation: give it time.
                if (w.isVisible()) QTimer::singleShot(1000, &w, [&w] { w.reject(); });
            });
            w.run();
            // The outcome is taken before the window goes out of scope at the end of this
            // callback.
            return w.outcome();
        };
    }
    void tick() { Timer_Timer(k); }
};

QPushButton* snoozeButton(frmMessage& w) {
    return w.cmdSnooze;
}
QSpinBox* minutesBox(frmMessage& w) {
    return w.txtSnooze;
}

// Types `minutes` into the box, as a user replacing its value.
void typeMinutes(frmMessage& w, const QString& minutes) {
    QSpinBox* box = minutesBox(w);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, minutes);
}

// Takes just the first AlarmCount entries, so whatever lies behind them in Alarms cannot upset a
// comparison of two tables.
std::vector<AlarmRecord> live(const Kuroba& k) {
    return {k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount()};
}

TEST(Snooze, TheButtonRegistersAOneTimeCopyAndTheRungAlarmIsRescheduledAsWithoutIt) {
    // The same ring closed with 閉じる: what rescheduling looks like without snooze.
    SnoozeClock plain;
    plain.drive = [](frmMessage& w) { QTest::mouseClick(w.cmdClose, Qt::LeftButton); };
    plain.tick();

    SnoozeClock c;
    c.drive = [](frmMessage& w) {
        typeMinutes(w, QStringLiteral("12"));
        QTest::mouseClick(snoozeButton(w), Qt::LeftButton);
    };
    c.tick();

    ASSERT_TRUE(c.snoozeShown);
    ASSERT_EQ(c.k.AlarmCount(), plain.k.AlarmCount() + 1);
    const AlarmRecord r = c.rung();
    AlarmRecord expected = r;
    // Twelve whole minutes after the press at 9:00:40 is 9:12:40: the copy rings at 9:13.
    expected.RingTime = at(2030, 1, 7, 9, 13);
    // No repeat step, no weekdays and an end equal to the ring time make the copy ring once.
    // Sound, message, group and notice period stay as in the rung alarm.
    expected.RepeatStep = 0;
    expected.WeekdayMask = 0;
    expected.EndTime = expected.RingTime;
    EXPECT_EQ(c.k.Alarms[0], expected);

    // Everything else is what the ring without snooze left: the successor, the default alarm,
    // the history line and the notice.
    std::vector<AlarmRecord> rest = live(c.k);
    // The copy rings today at 9:13, before tomorrow's 9:00, so it sorts first. With it removed,
    // the table must equal the one left by the plain ring.
    rest.erase(rest.begin());
    EXPECT_EQ(rest, live(plain.k));
    EXPECT_EQ(rest.front().RingTime, at(2030, 1, 8, 9, 0));
    EXPECT_EQ(c.k.history.HistoryLines, plain.k.history.HistoryLines);
    EXPECT_EQ(c.k.history.HistoryLines.size(), 1);
    EXPECT_EQ(c.k.board.BulletinCount, 1);
    EXPECT_EQ(c.k.board.BulletinText[0], plain.k.board.BulletinText[0]);

    EXPECT_FALSE(c.host.midoku);
    EXPECT_EQ(c.k.options.snoozeMinutes, 12);
    // The copy is now the nearest alarm, so the clock announces it as the next one.
    EXPECT_EQ(c.host.next, FormatMonthDayWeekday(expected.RingTime) + QLatin1Char(' ') +
                               FormatClockTime(c.k, expected.RingTime));
}

TEST(Snooze, TheCopyRingsWithItsMessageAndTheMinutesAreRememberedForTheSession) {
    SnoozeClock c;
    c.drive = [](frmMessage& w) {
        typeMinutes(w, QStringLiteral("3"));
        QTest::mouseClick(snoozeButton(w), Qt::LeftButton);
    };
    c.tick();
    ASSERT_EQ(c.k.Alarms[0].RingTime, at(2030, 1, 7, 9, 4));  // 9:00:40 + 3 min, rounded up

    int startedWith = 0;
    QString shown;
    // One second past the copy's time, so the second tick finds it due. A new drive is set before
    // that tick and records the value the box opens with.
    c.host.now = at(2030, 1, 7, 9, 4, 1);
    c.drive = [&](frmMessage& w) {
        startedWith = minutesBox(w)->value();
        w.reject();
    };
    c.host.onMessage = [&](const MessageWindowContent& content) { shown = content.message; };
    c.tick();
    // The box opens with the minutes used last, 3, and not with the initial 5.
    EXPECT_EQ(startedWith, 3);
    EXPECT_EQ(shown, c.rung().Message);
    // The copy rang once and is gone; the daily alarm waits for tomorrow.
    ASSERT_EQ(c.k.AlarmCount(), 2);
    EXPECT_EQ(c.k.Alarms[0].RingTime, at(2030, 1, 8, 9, 0));
}

// Every case starts with the focus on the close button, so Enter and Escape close without a
// snooze. One Tab leads to the snooze button and a second to the minutes, where Enter snoozes
// instead of closing.
TEST(Snooze, KeyboardReachesSnoozeAndOtherwiseClosesAsBefore) {
    const struct {
        const char* what;
        std::function<void(frmMessage&)> keys;
        bool snoozed;
        // Read only for cases that snooze; the others leave it at 0.
        int minutes;
    } cases[] = {
        {"Enter presses 閉じる", [](frmMessage& w) { QTest::keyClick(&w, Qt::Key_Return); }, false,
         0},
        {"Escape closes", [](frmMessage& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false, 0},
        {"access key",
         [](frmMessage&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
         },
         true, 5},
        {"Tab to 再通知, then space",
         [](frmMessage& w) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), snoozeButton(w));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         true, 5},
        {"Tab twice to the minutes, type, Enter",
         [](frmMessage& w) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), minutesBox(w));
             // Selected first so that 45 replaces the 5 already in the box instead of being typed
             // next to it.
             minutesBox(w)->selectAll();
             QTest::keyClicks(minutesBox(w), QStringLiteral("45"));
             QTest::keyClick(minutesBox(w), Qt::Key_Return);
         },
         true, 45},
    };
    for (const auto& t : cases) {
        SnoozeClock c;
        c.drive = t.keys;
        c.tick();
        EXPECT_EQ(c.focusedFirst, QStringLiteral("cmdClose")) << t.what;
        EXPECT_FALSE(c.host.midoku) << t.what;
        // Without a snooze the table holds the daily alarm's next ring and the default alarm; a
        // snooze adds the copy as a third.
        EXPECT_EQ(c.k.AlarmCount(), t.snoozed ? 3 : 2) << t.what;
        if (t.snoozed) {
            // Pressed at 9:00:40: the minutes run out within the next minute.
            EXPECT_EQ(c.k.Alarms[0].RingTime, at(2030, 1, 7, 9, t.minutes + 1)) << t.what;
        }
    }
}

// Each limit is approached from one step away and pushed twice: 2 goes to 1 and stays, 59 goes to
// 60 and stays. The second key would expose a box that passes its limit or wraps round.
TEST(Snooze, TheMinutesBoxHoldsOneToSixtyStartingAtFive) {
    SnoozeClock c;
    int first = 0, low = 0, high = 0;
    c.drive = [&](frmMessage& w) {
        QSpinBox* box = minutesBox(w);
        first = box->value();
        box->setFocus();
        box->setValue(2);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        low = box->value();
        box->setValue(59);
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        high = box->value();
        w.reject();
    };
    c.tick();
    EXPECT_EQ(first, 5);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 60);
}

TEST(Snooze, AWindowThatClosesByItselfRegistersNothingAndLeavesTheAwayMark) {
    SnoozeClock c;
    // Replaces the driven window with one that nobody touches. The minutes are set from code
    // before run(), and the one-millisecond timer then closes it.
    c.host.messageWindow = [&c](const MessageWindowContent& content) {
        frmMessage w(content, c.host);
        w.txtSnooze->setValue(20);
        w.Timer->setInterval(1);
        w.run();
        return w.outcome();
    };
    c.tick();
    EXPECT_TRUE(c.host.midoku);
    EXPECT_EQ(c.k.AlarmCount(), 2);
    EXPECT_EQ(c.k.Alarms[0].RingTime, at(2030, 1, 8, 9, 0));
    // The 20 left in the box must not be remembered, because no snooze was chosen.
    EXPECT_EQ(c.k.options.snoozeMinutes, 5);
}

TEST(Snooze, AHeldBackRingOffersNoSnooze) {
    SnoozeClock c;
    // An open alarm list holds the ring back: the message appears, but the alarm stays in the
    // table with its old time. A snooze copy would then stand beside an alarm that is still due.
    c.host.alarmListVisible = true;
    c.drive = [](frmMessage& w) {
        EXPECT_FALSE(snoozeButton(w)->isVisible());
        EXPECT_FALSE(minutesBox(w)->isVisible());
        // The access key must do nothing while its button is hidden. The window therefore stays
        // open after drive, and the delayed reject in SnoozeClock closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    };
    c.tick();
    EXPECT_FALSE(c.snoozeShown);
    EXPECT_EQ(c.k.AlarmCount(), 2);
    EXPECT_EQ(c.k.Alarms[0].RingTime, c.rung().RingTime);  // still due, untouched
}

}  // namespace
