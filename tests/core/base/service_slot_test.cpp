/*
 * Tests the slots through which a Kuroba reaches its services, such as the host window, the
 * dialogs and the sound device. A slot can be called at any time: it answers quietly until use()
 * puts a service in, and again after release() or useQuiet(). The fakes show which object
 * answered, through the value of Now() or the calls they record.
 */
#include "core/base/service_slot.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/media/media_control.h"
#include "support/faked_kuroba.h"

namespace {

// A state nobody put services into answers every call: no window, no to every question,
// nothing picked, no sound device, and the real time.
TEST(ServiceSlot, AStateWithoutServicesAnswersQuietly) {
    Kuroba k;
    EXPECT_FALSE(k.hasClockWindow());
    const double before = CurrentDate();
    // The real clock moves on between calls, so Now() is held between two readings instead of
    // being compared with one.
    const double now = k.host->Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, CurrentDate());
    EXPECT_FALSE(k.host->isAlarmListVisible());
    const MessageWindowOutcome shown = k.host->showMessageWindow(MessageWindowContent{});
    EXPECT_FALSE(shown.snoozed);
    EXPECT_FALSE(shown.closedByItself);
    EXPECT_FALSE(k.prompter->askOkCancel(QStringLiteral("よろしいですか？")));
    EXPECT_TRUE(
        k.prompter->askText(QStringLiteral("名前"), QString(), QStringLiteral("前")).isEmpty());
    EXPECT_EQ(k.picker->showOpen(QString(), {}, QString()).outcome, FilePicker::Outcome::Cancelled);
    EXPECT_FALSE(k.picker->showColor(0x123456).has_value());
    EXPECT_FALSE(k.picker->openHelp(QStringLiteral("/manual/index.html"), {}));
    // Without a device the Open command does not throw or block; the failure is read from Error()
    // afterwards, and the mode stays at not open.
    k.mci->FileName = QStringLiteral("/sounds/bell.wav");
    k.mci->Command(QStringLiteral("Open"));
    EXPECT_EQ(k.mci->Error(), MediaControl::kErrNoHardware);
    EXPECT_EQ(k.mci->Mode(), MediaControl::kModeNotOpen);
}

TEST(ServiceSlot, TheServicePutInAnswersUntilItIsTakenOut) {
    // The fakes are declared before k and its copy, so they are destroyed after both.
    FakeHost first;
    FakeHost second;
    first.now = 100;
    second.now = 200;
    Kuroba k;
    k.host.use(first);
    EXPECT_TRUE(k.hasClockWindow());
    EXPECT_EQ(k.host->Now(), 100);
    // A copy of the state keeps the service.
    Kuroba copy = k;
    EXPECT_EQ(copy.host->Now(), 100);
    // Only the service that is in can take itself out.
    k.host.release(second);
    EXPECT_EQ(k.host->Now(), 100);
    k.host.release(first);
    EXPECT_FALSE(k.hasClockWindow());
    // The real date is tens of thousands of days past 1899-12-30, so it cannot be the fake's 100.
    EXPECT_NE(k.host->Now(), 100);
    k.host.use(second);
    EXPECT_EQ(k.host->Now(), 200);
    k.host.useQuiet();
    EXPECT_FALSE(k.hasClockWindow());
}

TEST(ServiceSlot, TheFakedStateCallsItsFakes) {
    FakedKuroba f;
    f.host.now = 42;
    // The first question uses up the one prepared answer, and the second falls back to defaultOk.
    f.prompter.defaultOk = false;
    f.prompter.okAnswers = {true};
    EXPECT_TRUE(f.k.hasClockWindow());
    EXPECT_EQ(f.k.host->Now(), 42);
    EXPECT_TRUE(f.k.prompter->askOkCancel(QStringLiteral("よろしいですか？")));
    EXPECT_FALSE(f.k.prompter->askOkCancel(QStringLiteral("よろしいですか？")));
    f.k.beeper->Beep();
    EXPECT_EQ(f.beeper.beeps, 1);
    f.k.shell->Open(QStringLiteral("/docs/a.txt"), QStringLiteral("/docs"));
    EXPECT_EQ(f.shell.opened, QStringList{QStringLiteral("/docs/a.txt")});
    f.k.mci->FileName = QStringLiteral("/sounds/bell.wav");
    f.k.mci->Command(QStringLiteral("Open"));
    // The file name has to be set before Open, as the backend receives it with the playback call.
    EXPECT_EQ(f.mci.backend->calls.last(), QStringLiteral("openPlayback /sounds/bell.wav"));
}

}  // namespace
