// A ring noticed wherever the user is, with the real program: the notification and the X bell
// of a copy without its sound module, the sound repeated until the window closes, the clock
// back in front after the message window and a window kept open by someone using it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>

#include "clock_e2e_fixture.h"
#include "core/media/beep_tone.h"
#include "core/media/wave_file.h"
#include "core/store/own_options_file.h"
#include "monitor_recording.h"
#include "support/audio_probe.h"
#include "support/notification_server.h"
#include "support/scoped_env.h"
#include "support/x_bell_listener.h"

namespace {

bool HasSound() {
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

// The environment of a clock that talks to the notification server's bus.
QProcessEnvironment OnTheNotificationBus() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), NotificationBusAddress());
    return env;
}

TEST_F(ClockE2E, ACopyWithoutItsSoundModuleSaysSoAndRingsWithTheBellAndANotification) {
    const QString skip = NotificationServerSkipReason();
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // The executable alone: neither the module nor the default sound beside it.
    ASSERT_TRUE(QFile::remove(file(PELLORY_MULTIMEDIA_MODULE)));
    ASSERT_TRUE(QFile::remove(file("default.wav")));
    NotificationMonitor monitor(NotificationBusAddress());
    ASSERT_TRUE(monitor.ready());
    XBellListener bell(TestDisplay());
    ASSERT_TRUE(bell.listening());

    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray message = (QStringLiteral("薬を飲む ") + marker).toUtf8();
    ClockProcess clock(dir.path());
    clock.runInstead(QString(), OnTheNotificationBus());
    const auto due = startBeforeRing(
        clock,
        [&](double ring) { return std::vector<AlarmRecord>{once(ring, message.constData())}; }, 12);
    ASSERT_TRUE(due);

    // The start-up says once that there is no sound, in a box of the program's own.
    const auto box = clock.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("ペロリー"); }, kEventTimeoutMs);
    ASSERT_TRUE(box) << "no message box about the sound";
    const int bellsBefore = bell.bells();

    const auto window = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(window) << "the alarm did not ring";
    EXPECT_TRUE(WaitFor([&] { return bell.bells() > bellsBefore; }, kEventTimeoutMs))
        << "the ring was silent";
    EXPECT_TRUE(monitor.waitFor([&](const QString&) {
        return !monitor.notifyCalls(marker).isEmpty();
    })) << "no desktop notification";
    // Still one box: it is told once, not at every ring.
    int boxes = 0;
    for (const XWindow& w : clock.windows()) boxes += w.name == QStringLiteral("ペロリー");
    EXPECT_EQ(boxes, 1);
    clock.kill();
}

TEST_F(ClockE2E, WithoutANotificationServerTheRingIsOnTime) {
    const QString skip = NotificationServerSkipReason();
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), EmptyBusAddress());
    ClockProcess clock(dir.path());
    clock.runInstead(QString(), env);
    const auto due = startBeforeRing(
        clock, [&](double ring) { return std::vector<AlarmRecord>{once(ring, "会議")}; }, 8);
    ASSERT_TRUE(due);
    const auto window = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(window) << "the alarm did not ring";
    // The tick comes every 2 s and the window is looked for every few tenths: far less than
    // any wait for a bus call to give up (25 s).
    EXPECT_LT((CurrentDate() - *due) * 86400, 15.0);
    clock.kill();
}

TEST_F(ClockE2E, WithTheRepeatOptionTheSoundPlaysUntilTheWindowCloses) {
    if (!HasSound()) GTEST_SKIP() << "no sound server";
    // One second: a tone and a short rest, so that every start can be told apart.
    const QByteArray pcm =
        SinePcm16(660, 800, kMonitorRate, 0.5) + QByteArray(kMonitorRate * 2 / 5, '\0');
    ASSERT_TRUE(WriteWaveFile(file("second.wav"), PcmFormat{kMonitorRate, 1, 16, false}, pcm));
    OwnOptions options;
    options.repeatSound = true;
    options.desktopNotifications = false;
    ASSERT_TRUE(WriteOwnOptions(file("pellory.conf"), options));

    MonitorRecording recording(file("monitor.raw"));
    ASSERT_TRUE(recording.started());
    QElapsedTimer sinceRecording;
    sinceRecording.start();
    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock,
        [&](double ring) {
            AlarmRecord a = once(ring, "起きる");
            a.SoundFile = file("second.wav");
            return std::vector<AlarmRecord>{a};
        },
        8);
    ASSERT_TRUE(due);
    const auto window = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(window) << "the alarm did not ring";

    // Each start of the tone after a rest, by 50 ms steps of the recording.
    const auto starts = [&](size_t from, size_t to) {
        const std::vector<int16_t> all = recording.samples();
        constexpr size_t kStep = kMonitorRate / 20;
        int count = 0;
        bool sounding = false;
        for (size_t at = from; at + kStep <= std::min(to, all.size()); at += kStep) {
            const std::vector<int16_t> part(all.begin() + static_cast<std::ptrdiff_t>(at),
                                            all.begin() + static_cast<std::ptrdiff_t>(at + kStep));
            const bool now = ToneLevel(part, kMonitorRate, 660) > 2000;
            if (now && !sounding) ++count;
            sounding = now;
        }
        return count;
    };
    // The first start, then ten seconds of the window open.
    ASSERT_TRUE(WaitFor([&] { return starts(0, SIZE_MAX) > 0; }, kEventTimeoutMs)) << "not heard";
    const size_t heardFrom = [&] {
        const std::vector<int16_t> all = recording.samples();
        constexpr size_t kStep = kMonitorRate / 20;
        for (size_t at = 0; at + kStep <= all.size(); at += kStep) {
            const std::vector<int16_t> part(all.begin() + static_cast<std::ptrdiff_t>(at),
                                            all.begin() + static_cast<std::ptrdiff_t>(at + kStep));
            if (ToneLevel(part, kMonitorRate, 660) > 2000) return at;
        }
        return size_t{0};
    }();
    const size_t tenSeconds = heardFrom + 10 * kMonitorRate;
    ASSERT_TRUE(
        WaitFor([&] { return recording.samples().size() >= tenSeconds; }, 3 * kEventTimeoutMs));
    EXPECT_GE(starts(heardFrom, tenSeconds), 5) << [&] {
        // Where the tone sounds, by tenths of a second, for the record of a failure.
        const std::vector<int16_t> all = recording.samples();
        std::string line;
        for (size_t at = heardFrom; at + kMonitorRate / 10 <= std::min(tenSeconds, all.size());
             at += kMonitorRate / 10) {
            const std::vector<int16_t> part(
                all.begin() + static_cast<std::ptrdiff_t>(at),
                all.begin() + static_cast<std::ptrdiff_t>(at + kMonitorRate / 10));
            line += ToneLevel(part, kMonitorRate, 660) > 2000 ? '#' : '.';
        }
        return line;
    }();

    // Closed: silence from half a second after the window went.
    ASSERT_TRUE(clock.closeWithKey(*window, "Escape", kEventTimeoutMs));
    const size_t closedAt = recording.samples().size();
    const size_t quietFrom = closedAt + kMonitorRate / 2;
    ASSERT_TRUE(WaitFor([&] { return recording.samples().size() >= quietFrom + 3 * kMonitorRate; },
                        kEventTimeoutMs));
    EXPECT_EQ(starts(quietFrom, quietFrom + 3 * kMonitorRate), 0)
        << "still sounding after the close";
    const std::vector<int16_t> all = recording.samples();
    const std::vector<int16_t> after(
        all.begin() + static_cast<std::ptrdiff_t>(quietFrom),
        all.begin() + static_cast<std::ptrdiff_t>(quietFrom + 3 * kMonitorRate));
    EXPECT_LT(ToneLevel(after, kMonitorRate, 660), 200.0);
    clock.kill();
}

TEST_F(ClockE2E, TheSecondCopysBeepIsHeard) {
    if (!HasSound()) GTEST_SKIP() << "no sound server";
    writeSettings({once(CurrentDate() + 7, "来週の会議")});
    ClockProcess first(dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";

    MonitorRecording recording(file("monitor.raw"));
    ASSERT_TRUE(recording.started());
    ClockProcess second(dir.path());
    ASSERT_TRUE(second.start());
    const auto box = second.waitForWindow(
        [](const XWindow& w) { return w.name == QStringLiteral("ペロリー"); }, kStartTimeoutMs);
    ASSERT_TRUE(box) << "the second copy showed no message";
    EXPECT_TRUE(WaitFor([&] { return recording.loudestTone(kBeepToneHz) > 2000; }, kEventTimeoutMs))
        << "the second copy's beep was not heard";
    second.kill();
    first.kill();
}

// The clock's lower line: the away mark covers the next-alarm line in the system's light
// window colours; without it the line is the clock's black.
double AwayLineBrightness(const XWindow& clockWindow) {
    const QImage shot = ScreenShot();
    const QRect line(clockWindow.geometry.x() + 20, clockWindow.geometry.y() + 70, 100, 10);
    double sum = 0;
    int n = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x, ++n) sum += qGray(shot.pixel(x, y));
    return n ? sum / n : -1;
}

// The measure of the away mark that the test below relies on: a window nobody touches
// leaves it, bright on the clock's lower line.
TEST_F(ClockE2E, AnUntouchedWindowLeavesTheAwayMarkOnTheClocksLowerLine) {
    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock, [&](double ring) { return std::vector<AlarmRecord>{once(ring, "打ち合わせ")}; }, 8);
    ASSERT_TRUE(due);
    const auto clockWindow = clock.waitForWindow(IsClockWindow, kEventTimeoutMs);
    ASSERT_TRUE(clockWindow);
    const double before = AwayLineBrightness(*clockWindow);
    const auto window = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(window) << "the alarm did not ring";
    const auto isIt = [&](const XWindow& w) { return w.id == window->id; };
    ASSERT_TRUE(clock.waitUntilGone(isIt, 30000 + kEventTimeoutMs));
    EXPECT_TRUE(
        WaitFor([&] { return AwayLineBrightness(*clockWindow) > before + 40; }, kEventTimeoutMs))
        << "no away mark seen: " << before << " then " << AwayLineBrightness(*clockWindow);
    clock.kill();
}

TEST_F(ClockE2E, TheClockIsBackInFrontAndSomeoneUsingTheWindowKeepsItOpen) {
    const QString wmDisplay = qEnvironmentVariable("PELLORY_TEST_WM_DISPLAY");
    if (wmDisplay.isEmpty()) GTEST_SKIP() << "no display with a window manager";
    ScopedEnv onTheWindowManagersDisplay("PELLORY_TEST_DISPLAY", wmDisplay);

    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock, [&](double ring) { return std::vector<AlarmRecord>{once(ring, "打ち合わせ")}; }, 8);
    ASSERT_TRUE(due);
    const auto clockWindow = clock.waitForWindow(IsClockWindow, kEventTimeoutMs);
    ASSERT_TRUE(clockWindow);
    const auto above = [&] {
        return WindowProperty(*clockWindow, "_NET_WM_STATE")
            .contains(QLatin1String("_NET_WM_STATE_ABOVE"));
    };
    ASSERT_TRUE(WaitFor(above, kEventTimeoutMs)) << "not in front at the start";
    const double awayBefore = AwayLineBrightness(*clockWindow);

    const auto window = clock.waitForWindow(IsMessageWindow, msUntil(*due) + kEventTimeoutMs);
    ASSERT_TRUE(window) << "the alarm did not ring";
    QElapsedTimer open;
    open.start();
    EXPECT_TRUE(WaitFor([&] { return !above(); }, kEventTimeoutMs))
        << "still in front of the window";

    // Someone presses a key in the window at 25 s: it is still there past 30 s.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 25000 - open.elapsed())));
    clock.key(*window, "Tab");
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 33000 - open.elapsed())));
    const auto isIt = [&](const XWindow& w) { return w.id == window->id; };
    EXPECT_FALSE(clock.waitUntilGone(isIt, 0)) << "closed at 30 s despite the input";

    // It closes by itself 30 s after the input, and leaves no away mark.
    EXPECT_TRUE(clock.waitUntilGone(isIt, 30000 + kEventTimeoutMs));
    EXPECT_TRUE(WaitFor(above, kEventTimeoutMs)) << "the clock stayed behind after the window";
    QThread::msleep(2500);  // a tick or so for the clock to show what it would
    EXPECT_LT(AwayLineBrightness(*clockWindow), awayBefore + 40) << "the away mark is shown";
    clock.kill();
}

}  // namespace
