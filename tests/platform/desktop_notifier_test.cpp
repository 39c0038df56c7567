// Desktop notifications against a real notification server (dunst on the test services'
// private session bus), read back from the bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>
#include <optional>

#include "platform/dbus_desktop_notifier.h"
#include "support/notification_server.h"
#include "support/notifier_on_server.h"
#include "support/wait_until.h"

namespace {

const QString kId = QStringLiteral("org.pellory.Pellory");

class DesktopNotifierTest : public NotifierOnServer {
protected:
    // gtest calls TearDown even after SetUp has skipped or failed, so there may be no notifier
    // yet.
    void TearDown() override {
        if (notifier) notifier->withdraw();
    }
    // A message of this test's own, so that other tests' notifications never count.
    DesktopNotice notice(const QString& body = QString()) {
        // Replaced on every call: a test that looks for its marker has to do so before it makes
        // another notice. The marker is appended directly to a given body, so the caller's text
        // brings its own trailing space.
        marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return {QStringLiteral("アラーム 2031年10月23日 木曜日 9時05分"),
                body.isEmpty() ? QStringLiteral("会議 ") + marker : body + marker};
    }
    // An id of 0 means that none is known yet. When the wait runs out, the failure is recorded but
    // the test goes on and 0 is returned, so callers that need the id assert on it.
    uint32_t waitShown() {
        EXPECT_TRUE(WaitUntil([&] { return notifier->shownId() != 0; }));
        return notifier->shownId();
    }

    QString marker;
};

TEST_F(DesktopNotifierTest, ARingSendsOneNotificationWithEveryField) {
    // The form of the body depends on what the server can show, so the notice is sent only after
    // the capabilities have arrived.
    ASSERT_TRUE(WaitUntil([&] { return notifier->knowsCapabilities(); }));
    notifier->show(notice(QStringLiteral("<b>資料</b> & メモ ")), [](DesktopNotifier::Answer) {});
    waitShown();
    const QStringList calls = monitor->notifyCalls(marker);
    // Fatal, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1) << monitor->text().toStdString();
    const QString& call = calls[0];
    SCOPED_TRACE(call.toStdString());
    const QStringList expected = {
        QStringLiteral("string \"ペロリー\""),
        QStringLiteral("string \"org.pellory.Pellory\""),
        QStringLiteral("string \"アラーム 2031年10月23日 木曜日 9時05分\""),
        // The test server shows the body as plain text: it goes as it is.
        QStringLiteral("string \"<b>資料</b> & メモ ") + marker + QLatin1Char('"'),
    };
    for (const QString& e : expected) EXPECT_TRUE(call.contains(e)) << e.toStdString();
    // The monitor's text spreads a message over several indented lines. Collapsing every run of
    // whitespace to one space lets the patterns below be written on a single line.
    const QString flat = call.simplified();
    // The actions are a flat list in which a key and its label take turns: close with 閉じる, then
    // snooze with 再通知. The keys are what comes back when the user chooses.
    for (const char* pattern :
         {"array \\[ string \"close\" string \"閉じる\" string \"snooze\" string \"再通知\" \\]",
          "string \"urgency\" variant byte 2",
          "string \"desktop-entry\" variant string \"org.pellory.Pellory\""}) {
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pattern)).match(flat).hasMatch())
            << pattern;
    }
}

TEST_F(DesktopNotifierTest, TheUsersActionComesBackAsTheAnswer) {
    const std::vector<std::pair<QString, DesktopNotifier::Answer>> cases = {
        {QStringLiteral("snooze"), DesktopNotifier::Answer::Snooze},
        {QStringLiteral("close"), DesktopNotifier::Answer::Close},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key.toStdString());
        // New for each case, so an answer from the round before cannot satisfy the wait.
        std::vector<DesktopNotifier::Answer> answers;
        notifier->show(notice(), [&answers](DesktopNotifier::Answer a) { answers.push_back(a); });
        const uint32_t id = waitShown();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(InvokeNotificationAction(id, key));
        ASSERT_TRUE(WaitUntil([&] { return !answers.empty(); }));
        // Whatever the server does with the notification after the action, one answer only.
        QTest::qWait(300);
        // Compares the whole list, so a second answer fails as surely as a wrong one.
        EXPECT_EQ(answers, std::vector<DesktopNotifier::Answer>{expected});
        // Done before answers goes out of scope, since the callback holds a reference to it.
        notifier->withdraw();
    }
}

TEST_F(DesktopNotifierTest, WithdrawingClosesTheNotification) {
    int answers = 0;
    notifier->show(notice(), [&answers](DesktopNotifier::Answer) { ++answers; });
    const uint32_t id = waitShown();
    ASSERT_NE(id, 0u);
    notifier->withdraw();
    // 3 is the reason that the notification specification gives for a close requested through
    // CloseNotification; an expired or dismissed notification carries another one.
    EXPECT_TRUE(monitor->waitFor([&](const QString&) { return monitor->sawClosed(id, 3); }))
        << monitor->text().toStdString();
    // Withdrawing is the program's own act and must not be reported as the user's.
    EXPECT_EQ(answers, 0);
}

TEST_F(DesktopNotifierTest, WithdrawnBeforeTheServerAnsweredItStillGoes) {
    notifier->show(notice(), [](DesktopNotifier::Answer) {});
    // There is no id to close yet, so the notifier has to remember the withdrawal and close the
    // notification once the reply brings its id.
    notifier->withdraw();  // at once, before the reply with the id
    EXPECT_EQ(notifier->shownId(), 0u);
    // The test never learns the id, so the pattern accepts any number followed by reason 3. The
    // \s+ also spans the line breaks in the monitor's text.
    const QRegularExpression closed(
        QStringLiteral("member=NotificationClosed\\s+uint32 (\\d+)\\s+uint32 3"));
    ASSERT_TRUE(monitor->waitFor([&](const QString& t) { return closed.match(t).hasMatch(); }))
        << monitor->text().toStdString();
    EXPECT_EQ(notifier->shownId(), 0u);
}

TEST_F(DesktopNotifierTest, ANewNoticeReplacesTheOneBefore) {
    notifier->show(notice(), [](DesktopNotifier::Answer) {});
    const uint32_t first = waitShown();
    notifier->show(notice(), [](DesktopNotifier::Answer) {});
    EXPECT_TRUE(monitor->waitFor([&](const QString&) { return monitor->sawClosed(first, 3); }));
    // Checks for 0 as well as for the old id, because the new id is known only after the server's
    // reply.
    EXPECT_TRUE(
        WaitUntil([&] { return notifier->shownId() != 0 && notifier->shownId() != first; }));
}

// Signals that claim to come from the server but come from someone else are not answers.
TEST_F(DesktopNotifierTest, AnotherPeerCannotAnswerForTheServer) {
    int answers = 0;
    notifier->show(notice(), [&answers](DesktopNotifier::Answer) { ++answers; });
    const uint32_t id = waitShown();
    // A second connection has a unique bus name of its own, and that sender is all that tells its
    // signal from a real one.
    QDBusConnection peer = ConnectToBus(NotificationBusAddress(), QUuid::createUuid().toString());
    QDBusMessage forged = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    // The right id, the right argument types and a key that would count as Snooze: nothing but the
    // sender gives a reason to ignore it.
    forged << uint{id} << QStringLiteral("snooze");
    ASSERT_TRUE(peer.send(forged));
    // Makes sure that the signal really crossed the bus. The pause after it gives the notifier
    // time to react, so a count of 0 does not merely mean that the check came too early.
    ASSERT_TRUE(monitor->waitFor(
        [](const QString& t) { return t.contains(QLatin1String("member=ActionInvoked")); }));
    QTest::qWait(300);
    EXPECT_EQ(answers, 0);
}

class NoNotificationServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = NotificationServerSkipReason();
        // Skipping in SetUp keeps the test body from running.
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    }
};

TEST_F(NoNotificationServer, ABusWithoutAServerOrNoBusAtAllLoseOnlyTheNotification) {
    // The first address leads to a working bus on which nobody offers notifications; the second
    // has no bus behind it, so the connection itself fails.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"no server", EmptyBusAddress()},
        {"no bus", QStringLiteral("unix:path=/nonexistent/pellory-no-bus")},
    };
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        DBusDesktopNotifier notifier(ConnectToBus(address, QUuid::createUuid().toString()), kId,
                                     kId);
        int answers = 0;
        notifier.show({QStringLiteral("アラーム"), QStringLiteral("会議")},
                      [&answers](DesktopNotifier::Answer) { ++answers; });
        // The call is on its way and the caller goes on: no id yet, nothing waited for.
        EXPECT_EQ(notifier.shownId(), 0u);
        // Lets the event loop run, so that an error reply can arrive and be handled before the id
        // is checked again.
        QTest::qWait(500);
        EXPECT_EQ(notifier.shownId(), 0u);
        // Withdrawing when no id was ever given must not call the callback either.
        notifier.withdraw();
        EXPECT_EQ(answers, 0);
    }
}

}  // namespace
