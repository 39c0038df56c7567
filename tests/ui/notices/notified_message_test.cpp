// The message window and its desktop notification as one: against the real notification
// server of the test services, and with a notifier the test answers itself.
#include "ui/notices/notified_message.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <optional>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/schedule/rule_encoding.h"
#include "core/store/startup.h"
#include "platform/dbus_desktop_notifier.h"
#include "support/faked_kuroba.h"
#include "support/notification_server.h"
#include "support/notifier_on_server.h"
#include "support/wait_until.h"
#include "ui/notices/frm_message.h"

namespace {

// A clock with one daily alarm due now whose message window is the real one with its
// notification; `drive` runs once the window is on screen.
struct NotifiedClock : FakedKuroba {
    // Borrowed, and null until the test sets it; the window hook dereferences it, so it must be
    // set before tick().
    DesktopNotifier* notifier = nullptr;
    // The UUID makes the text unique to this clock, so notifyCalls(message) can pick out its
    // notification among those of other clocks on the same server.
    QString message = QStringLiteral("朝会の準備 ") + QUuid::createUuid().toString();
    std::function<void(frmMessage&)> drive;

    NotifiedClock() {
        AlarmRecord a;
        a.RingTime = MakeDate(2030, 1, 7) + MakeTime(9, 0, 0);
        a.RepeatStep = 1;  // daily
        a.EndTime = kEditorForeverDate;
        a.Message = message;
        AddAlarm(k, a);
        EnsureDefaultAlarm(k, QStringLiteral("/opt/pellory"));
        // 40 seconds past the ring time: the alarm is due, and a snooze lands off a whole minute,
        // which makes the rounding visible.
        host.now = a.RingTime + MakeTime(0, 0, 40);
        // The hook captures this, so a clock must stay where it was built and must not be copied
        // or moved before tick().
        host.messageWindow = [this](const MessageWindowContent& content) {
            frmMessage w(content, host);
            // The timeout is 0 and the window is the timer's context object, so drive waits for
            // the event loop that RunNotifiedMessage runs and is dropped if the window goes first.
            QTimer::singleShot(0, &w, [&] {
                if (drive) drive(w);
            });
            return RunNotifiedMessage(w, content, *notifier);
        };
    }
    void tick() { Timer_Timer(k); }
    // The table, with this clock's own message (each has another) as "message".
    std::vector<AlarmRecord> live() const {
        // Copies just the first AlarmCount() entries, so rewriting the message below leaves the
        // clock's own table alone.
        std::vector<AlarmRecord> records(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount());
        for (AlarmRecord& r : records)
            if (r.Message == message) r.Message = QStringLiteral("message");
        return records;
    }
};

void TypeMinutes(frmMessage& w, const QString& minutes) {
    w.txtSnooze->setFocus();
    // Without the selection the digits would be added to the minutes already shown instead of
    // replacing them.
    w.txtSnooze->selectAll();
    QTest::keyClicks(w.txtSnooze, minutes);
}

using NotifiedMessageOnTheServer = NotifierOnServer;

TEST_F(NotifiedMessageOnTheServer, SnoozeFromTheDesktopIsTheButtonsSnooze) {
    NotifiedClock byButton;
    byButton.notifier = &*notifier;
    byButton.drive = [](frmMessage& w) {
        TypeMinutes(w, QStringLiteral("12"));
        QTest::mouseClick(w.cmdSnooze, Qt::LeftButton);
    };
    byButton.tick();

    NotifiedClock byDesktop;
    byDesktop.notifier = &*notifier;
    bool invoked = false;
    byDesktop.drive = [&](frmMessage& w) {
        TypeMinutes(w, QStringLiteral("12"));
        // An action needs a notification id to address, so this waits for a non-zero one; on a
        // timeout invoked stays false and the check below fails.
        if (!WaitUntil([&] { return notifier->shownId() != 0; })) return;
        invoked = InvokeNotificationAction(notifier->shownId(), QStringLiteral("snooze"));
    };
    byDesktop.tick();

    EXPECT_TRUE(invoked);
    EXPECT_EQ(byDesktop.live(), byButton.live());
    EXPECT_EQ(byDesktop.k.options.snoozeMinutes, 12);
    ASSERT_GE(byDesktop.k.AlarmCount(), 1);
    // 12 minutes from 9:00:40, up to the start of the next minute.
    EXPECT_EQ(byDesktop.k.Alarms[0].RingTime, MakeDate(2030, 1, 7) + MakeTime(9, 13, 0));
    EXPECT_FALSE(byDesktop.host.midoku);
    EXPECT_EQ(monitor->notifyCalls(byDesktop.message).size(), 1);
}

TEST_F(NotifiedMessageOnTheServer, EveryCloseOfTheWindowWithdrawsTheNotification) {
    struct Case {
        const char* name;
        std::function<void(frmMessage&)> close;
    };
    const std::vector<Case> cases = {
        {"閉じる", [](frmMessage& w) { QTest::mouseClick(w.cmdClose, Qt::LeftButton); }},
        {"its own timer",
         [](frmMessage& w) {
             w.Timer->setInterval(1);
             w.Timer->start();
         }},
        {"the frame", [](frmMessage& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotifiedClock clock;
        clock.notifier = &*notifier;
        uint32_t id = 0;
        clock.drive = [&](frmMessage& w) {
            // A close before the notification is up would leave nothing to withdraw. The id is
            // read while it is still showing.
            WaitUntil([&] { return notifier->shownId() != 0; });
            id = notifier->shownId();
            c.close(w);
        };
        clock.tick();
        ASSERT_NE(id, 0u);
        // The bus may report the close after tick() has returned, hence the wait. In the desktop
        // notification protocol reason 3 means that the sender asked for the close, not the user
        // or a timeout.
        EXPECT_TRUE(monitor->waitFor([&](const QString&) { return monitor->sawClosed(id, 3); }))
            << monitor->text().toStdString();
    }
}

TEST_F(NotifiedMessageOnTheServer, WithTheOptionOffNoneIsSent) {
    NotifiedClock clock;
    clock.notifier = &*notifier;
    clock.k.options.desktopNotifications = false;
    clock.drive = [](frmMessage& w) {
        QTest::qWait(500);  // time enough for a notification to reach the bus
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    };
    clock.tick();
    // A call sent late, as the window closed, would still be caught here.
    QTest::qWait(300);
    EXPECT_TRUE(monitor->notifyCalls(clock.message).isEmpty()) << monitor->text().toStdString();
    ASSERT_EQ(clock.host.messages.size(), 1u);
}

// A notifier whose answer the test gives.
class AnsweringNotifier final : public DesktopNotifier {
public:
    // Empty means the desktop stays silent; a value is given as the answer to each show().
    std::optional<Answer> answer;
    std::vector<DesktopNotice> shown;
    int withdrawn = 0;
    void show(const DesktopNotice& notice, AnswerHandler answered) override {
        shown.push_back(notice);
        m_answered = std::move(answered);
        // The answer is queued, not given inside show(), so it arrives from the event loop as a
        // real one would. The handler is tested again then, since withdraw() may have cleared it
        // in between.
        if (answer)
            QTimer::singleShot(0, [this] {
                if (m_answered) m_answered(*answer);
            });
    }
    void withdraw() override {
        ++withdrawn;
        m_answered = nullptr;
    }

private:
    AnswerHandler m_answered;
};

TEST(NotifiedMessage, AnAnswerOnTheDesktopClosesTheWindowAsItsButtonWould) {
    struct Case {
        const char* name;
        DesktopNotifier::Answer answer;
        bool snoozable;
        bool snoozed;
    };
    // A snooze answer counts only where the window offers snoozing: the last case closes the
    // window but reports snoozed as false.
    const std::vector<Case> cases = {
        {"再通知", DesktopNotifier::Answer::Snooze, true, true},
        {"閉じる", DesktopNotifier::Answer::Close, true, false},
        {"closed on the desktop", DesktopNotifier::Answer::Dismissed, true, false},
        {"再通知 of a window without it", DesktopNotifier::Answer::Snooze, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        AnsweringNotifier notifier;
        notifier.answer = c.answer;
        MessageWindowContent content;
        content.nowText = QStringLiteral("2030年1月7日 月曜日 9時00分");
        content.message = QStringLiteral("会議");
        content.snoozable = c.snoozable;
        content.snoozeMinutes = 9;
        content.notify = true;
        frmMessage w(content, host);
        const MessageWindowOutcome outcome = RunNotifiedMessage(w, content, notifier);
        EXPECT_FALSE(outcome.closedByItself);
        EXPECT_EQ(outcome.snoozed, c.snoozed);
        // The minutes come back even when the window was closed without a snooze.
        EXPECT_EQ(outcome.snoozeMinutes, 9);
        ASSERT_EQ(notifier.shown.size(), 1u);
        EXPECT_EQ(notifier.shown[0].summary,
                  QStringLiteral("アラーム 2030年1月7日 月曜日 9時00分"));
        EXPECT_EQ(notifier.shown[0].body, QStringLiteral("会議"));
        // One withdrawal for one window, even though the answer came from the notification itself.
        EXPECT_EQ(notifier.withdrawn, 1);
    }
}

TEST(NotifiedMessage, AWindowWithoutANotificationAsksNothingOfTheDesktop) {
    FakeHost host;
    AnsweringNotifier notifier;
    // notify is left at its default, which is what makes this a window without a notification.
    MessageWindowContent content;
    content.message = QStringLiteral("会議");
    frmMessage w(content, host);
    w.Timer->setInterval(1);
    const MessageWindowOutcome outcome = RunNotifiedMessage(w, content, notifier);
    EXPECT_TRUE(outcome.closedByItself);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(notifier.withdrawn, 0);
}

}  // namespace
