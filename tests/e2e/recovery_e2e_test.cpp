// The real clock killed at once, 2.5 s after a change: the next start takes the change up from
// the recovery file, tells the user once, and the settings file itself is written only when a
// clock ends normally.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>
#include <cmath>

#include "clock_e2e_fixture.h"
#include "core/store/recovery_file.h"

namespace {

constexpr int kKillAfterChangeMs = 2500;

bool IsMessageBox(const XWindow& w) {
    return w.name == QStringLiteral("ペロリー") && !IsClockWindow(w);
}

class RecoveryE2E : public ClockE2E {
protected:
    CommandRun command(const QStringList& words) const { return commandOn(words, Screen::Test); }

    // Starts the clock and closes the message boxes shown before its window; their number.
    int startAndCountBoxes(ClockProcess& clock) {
        if (!clock.start()) {
            ADD_FAILURE() << "the program did not start";
            return -1;
        }
        int boxes = 0;
        std::optional<XWindow> shown;
        while ((shown = clock.waitForWindow(
                    [](const XWindow& w) { return IsClockWindow(w) || IsMessageBox(w); },
                    kStartTimeoutMs)) &&
               IsMessageBox(*shown) && boxes < 5) {
            ++boxes;
            if (!clock.closeWithKey(*shown, "Return", kEventTimeoutMs)) {
                ADD_FAILURE() << "a message box did not close";
                return boxes;
            }
        }
        if (!shown || !IsClockWindow(*shown)) ADD_FAILURE() << "no clock window";
        return boxes;
    }

    // Ends the clock at once, 2.5 s after the change that came at `changedAt`.
    static void killAfterChange(ClockProcess& clock, const QElapsedTimer& changedAt) {
        const qint64 wait = kKillAfterChangeMs - changedAt.elapsed();
        if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
        ASSERT_TRUE(clock.signal(SIGKILL));
        ASSERT_TRUE(clock.waitForExit(kExitTimeoutMs));
    }

    static const AlarmRecord* find(const Kuroba& k, const QString& message) {
        for (const AlarmRecord& a : k.Alarms)
            if (a.Message == message) return &a;
        return nullptr;
    }

    QString recoveryFile() const { return file("zanbel.ini") + QLatin1String(kRecoverySuffix); }
};

TEST_F(RecoveryE2E, AnAlarmAddedToARunningCopySurvivesAKill) {
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    const QByteArray before = contents(file("zanbel.ini"));
    ClockProcess clock(dir.path());
    ASSERT_EQ(startAndCountBoxes(clock), 0);

    const CommandRun added = command(
        {QStringLiteral("--add"), QStringLiteral("+600"), QStringLiteral("殺されても残る")});
    QElapsedTimer changedAt;
    changedAt.start();
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    killAfterChange(clock, changedAt);
    EXPECT_EQ(contents(file("zanbel.ini")), before)
        << "the settings file changed before a shut-down";
    EXPECT_TRUE(QFileInfo::exists(recoveryFile()));

    // The command line with no copy running reads the recovery file too, and says so.
    const CommandRun listed = command({QStringLiteral("--list")});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.contains(QStringLiteral("殺されても残る"))) << listed.out.toStdString();
    EXPECT_TRUE(listed.err.contains(QStringLiteral("正常に終了しませんでした")))
        << listed.err.toStdString();
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    ClockProcess next(dir.path());
    EXPECT_EQ(startAndCountBoxes(next), 1) << "the user is told once";
    EXPECT_EQ(contents(file("zanbel.ini")), before);
    ASSERT_TRUE(next.terminate());
    EXPECT_FALSE(QFileInfo::exists(recoveryFile())) << "left after a clean shut-down";
    const Kuroba k = saved();
    EXPECT_NE(find(k, QStringLiteral("殺されても残る")), nullptr);
    EXPECT_NE(find(k, QStringLiteral("来週の会議")), nullptr);

    // Told once only: the start after a clean end says nothing.
    ClockProcess third(dir.path());
    EXPECT_EQ(startAndCountBoxes(third), 0);
    ASSERT_TRUE(third.terminate());
}

TEST_F(RecoveryE2E, AnAlarmRegisteredThroughTheFormSurvivesAKill) {
    writeSettings({});
    const QByteArray before = contents(file("zanbel.ini"));
    ClockProcess clock(dir.path());
    ASSERT_EQ(startAndCountBoxes(clock), 0);
    const auto window = clock.waitForWindow(IsClockWindow, kEventTimeoutMs);
    ASSERT_TRUE(window);
    // A new alarm rings at the next minute: the form is used early in a minute, so that the
    // kill and the next start come before that alarm is due.
    WaitFor([] { return QDateTime::currentDateTime().time().second() < 10; }, 61000);

    // The clock's register button, a message typed, Return for the default button 登録.
    RunTool(
        TestDisplay(), QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), window->id, QStringLiteral("47"),
         QStringLiteral("58"), QStringLiteral("click"), QStringLiteral("1")});
    const auto form = clock.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("アラームの登録"); },
        kEventTimeoutMs);
    ASSERT_TRUE(form) << "no registration window";
    // A click into the message box (txtMessage), so that the letters are text, not mnemonics.
    RunTool(
        TestDisplay(), QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), form->id, QStringLiteral("100"),
         QStringLiteral("263"), QStringLiteral("click"), QStringLiteral("1")});
    RunTool(TestDisplay(), QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("form alarm")});
    ASSERT_TRUE(clock.closeWithKey(*form, "Return", kEventTimeoutMs));
    QElapsedTimer changedAt;
    changedAt.start();
    killAfterChange(clock, changedAt);
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    ClockProcess next(dir.path());
    EXPECT_EQ(startAndCountBoxes(next), 1);
    ASSERT_TRUE(next.terminate());
    EXPECT_FALSE(QFileInfo::exists(recoveryFile()));
    const Kuroba k = saved();
    const AlarmRecord* registered = find(k, QStringLiteral("form alarm"));
    const bool rang = !k.history.HistoryLines.isEmpty() &&
                      k.history.HistoryLines.back().contains(QStringLiteral("form alarm"));
    EXPECT_TRUE(registered != nullptr || rang) << "the registered alarm was lost";
}

TEST_F(RecoveryE2E, AnAlarmCaughtUpOnAtStartUpSurvivesAKillAndDoesNotRingAgain) {
    AlarmRecord daily = once(CurrentDate() - MakeTime(0, 5, 0), "起動時に鳴る確認");
    daily.RepeatStep = 1;  // every day
    daily.EndTime = kForeverDate;
    writeSettings({daily});
    const QByteArray before = contents(file("zanbel.ini"));
    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    // Overdue: it rings during the start-up, before the clock window is in use.
    const auto message = clock.waitForWindow(IsMessageWindow, kStartTimeoutMs);
    ASSERT_TRUE(message) << "the overdue alarm did not ring";
    ASSERT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));
    QElapsedTimer changedAt;
    changedAt.start();
    ASSERT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs));
    killAfterChange(clock, changedAt);
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    ClockProcess next(dir.path());
    EXPECT_EQ(startAndCountBoxes(next), 1);
    EXPECT_FALSE(next.waitForWindow(IsMessageWindow, 6000)) << "the caught-up alarm rang again";
    ASSERT_TRUE(next.terminate());
    const Kuroba k = saved();
    const AlarmRecord* successor = find(k, QStringLiteral("起動時に鳴る確認"));
    ASSERT_NE(successor, nullptr);
    EXPECT_GT(successor->RingTime, CurrentDate());
    EXPECT_EQ(k.history.HistoryLines.size(), 1);
}

TEST_F(RecoveryE2E, AnAlarmThatRangAndWasRescheduledSurvivesAKillAndDoesNotRingAgain) {
    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock,
        [](double ring) {
            AlarmRecord daily = once(ring, "毎朝の確認");
            daily.RepeatStep = 1;  // every day
            daily.EndTime = kForeverDate;
            return std::vector<AlarmRecord>{daily};
        },
        6);
    ASSERT_TRUE(due) << "no clock window before the ring";
    const QByteArray before = contents(file("zanbel.ini"));
    const auto message = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(message) << "the alarm did not ring";
    ASSERT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));
    // The alarm is rescheduled as its message window closes.
    QElapsedTimer changedAt;
    changedAt.start();
    killAfterChange(clock, changedAt);
    EXPECT_EQ(contents(file("zanbel.ini")), before);

    ClockProcess next(dir.path());
    EXPECT_EQ(startAndCountBoxes(next), 1);
    // Nothing was due: no message window comes while the clock runs for a few ticks.
    EXPECT_FALSE(next.waitForWindow(IsMessageWindow, 6000)) << "the rescheduled alarm rang again";
    ASSERT_TRUE(next.terminate());
    EXPECT_FALSE(QFileInfo::exists(recoveryFile()));
    const Kuroba k = saved();
    const AlarmRecord* successor = find(k, QStringLiteral("毎朝の確認"));
    ASSERT_NE(successor, nullptr);
    EXPECT_LT(std::abs(successor->RingTime - (*due + 1)), MakeTime(0, 1, 0));
    ASSERT_EQ(k.history.HistoryLines.size(), 1);
    EXPECT_TRUE(k.history.HistoryLines[0].contains(QStringLiteral("毎朝の確認")));
}

}  // namespace
