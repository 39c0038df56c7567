// Someone using the message window keeps it open: any key or click inside it starts its close
// timer over, and its later close by itself leaves no away mark.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/fake_host.h"
#include "support/wait_limits.h"
#include "ui/notices/frm_message.h"

namespace {

constexpr int kLongClose = 600000;  // long enough that only the test closes the window

struct InputCase {
    const char* name;
    bool longMessage;
    std::function<void(frmMessage&)> input;  // nullptr: nobody touches the window
};

TEST(MessageInput, InputRestartsTheCloseTimerAndCountsAsPresence) {
    const std::vector<InputCase> cases = {
        {"key in the minutes box", false,
         [](frmMessage& w) { QTest::keyClick(w.txtSnooze, Qt::Key_Up); }},
        {"click on the message", false,
         [](frmMessage& w) { QTest::mouseClick(w.lblMessage, Qt::LeftButton); }},
        {"click in the text box", true,
         [](frmMessage& w) { QTest::mouseClick(w.txtMessage->viewport(), Qt::LeftButton); }},
        {"key in the text box", true,
         [](frmMessage& w) { QTest::keyClick(w.txtMessage, Qt::Key_Down); }},
        {"nobody", false, nullptr},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        MessageWindowContent content;
        content.message = c.longMessage ? QString(40, QChar(0x3042)) : QStringLiteral("会議");
        content.useTextBox = c.longMessage;
        content.snoozable = true;
        frmMessage w(content, host);
        w.Timer->setInterval(kLongClose);
        // Long coarse timers keep to whole seconds: the restart shows only on a precise one.
        w.Timer->setTimerType(Qt::PreciseTimer);
        int before = -1, after = -1;
        QTimer::singleShot(0, &w, [&] {
            // Some time goes by on the close timer first, so that a restart can be seen.
            QElapsedTimer waited;
            waited.start();
            while (w.Timer->remainingTime() >= kLongClose - 200 &&
                   waited.elapsed() < kEventTimeoutMs)
                QTest::qWait(20);
            before = w.Timer->remainingTime();
            if (c.input) c.input(w);
            after = w.Timer->remainingTime();
            // Closed by its own timer from here.
            w.Timer->setInterval(1);
            w.Timer->start();
        });
        EXPECT_TRUE(w.run());
        const MessageWindowOutcome outcome = w.outcome();
        EXPECT_TRUE(outcome.closedByItself);
        EXPECT_EQ(outcome.inputSeen, c.input != nullptr);
        ASSERT_GE(before, 0);
        if (c.input)
            EXPECT_GT(after, before);
        else
            EXPECT_LE(after, before);
    }
}

TEST(MessageInput, InputOutsideTheWindowIsNotPresence) {
    FakeHost host;
    MessageWindowContent content;
    content.message = QStringLiteral("会議");
    frmMessage w(content, host);
    QWidget elsewhere;
    elsewhere.show();
    QTimer::singleShot(0, &w, [&] {
        QTest::keyClick(&elsewhere, Qt::Key_A);
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
        w.Timer->setInterval(1);
        w.Timer->start();
    });
    EXPECT_TRUE(w.run());
    EXPECT_FALSE(w.outcome().inputSeen);
}

}  // namespace
