/*
 * Generates a short video with a tone, sets it as the sound of an alarm about to ring, and follows
 * the ring from outside. The picture window is checked for size, stacking, focus hint and painted
 * content, and the message window must appear too. Where a sound server and parec are available, a
 * recording started before the clock is searched for the tone; otherwise only the picture is
 * checked. At the end the picture window must close by itself while the program runs on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"
#include "monitor_recording.h"
#include "support/audio_probe.h"

namespace {

// Samples every second pixel both ways, 100 x 75 for a 200 x 150 picture. The mask drops alpha and
// the low four bits of each channel, so 0x12 and 0x1F count as one shade and slight compression
// noise adds few colours. A null image gives 0.
size_t ColoursIn(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return colours.size();
}

TEST_F(ClockE2E, AlarmWithAVideoShowsItsPictureWhileItsSoundIsHeard) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
    const bool withSound = !qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
                           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
    // Four seconds of colour bars with a 660 Hz tone.
    const QString video = dir.filePath(QStringLiteral("体操.avi"));
    // 60 frames at 15 a second last 4 s; 88 buffers of 1024 samples at 22050 Hz last about 4.1 s.
    // The text is split at spaces because no shell parses it.
    const QStringList pipeline =
        QStringLiteral(
            "-q videotestsrc num-buffers=60 ! video/x-raw,width=200,height=150,framerate=15/1 ! "
            "jpegenc ! avimux name=mux ! filesink location=%1 "
            "audiotestsrc freq=660 volume=0.25 num-buffers=88 ! "
            "audio/x-raw,rate=22050,channels=1 ! mux.")
            .arg(video)
            .split(QLatin1Char(' '));
    // execute() returns only when the tool has ended, so the file is complete before the alarm can
    // open it.
    ASSERT_EQ(QProcess::execute(gst, pipeline), 0);

    std::optional<MonitorRecording> monitor;
    if (withSound) monitor.emplace(file("monitor.raw"));

    ClockProcess clock(dir.path());
    const auto due = startBeforeRing(
        clock,
        [&](double ring) {
            AlarmRecord alarm = once(ring, "体操の時間です");
            alarm.SoundFile = video;
            return std::vector<AlarmRecord>{alarm};
        },
        5);
    ASSERT_TRUE(due) << "no clock window before the ring";
    const auto isPicture = [](const XWindow& w) { return w.name == QStringLiteral("体操.avi"); };
    // The wait covers the time left until the ring plus the usual allowance for an event.
    const auto picture = clock.waitForWindow(isPicture, msUntil(*due) + kEventTimeoutMs);
    // ADD_FAILURE does not end the test, so all the clock's windows are listed before the
    // assertion below stops it.
    if (!picture)
        for (const XWindow& w : clock.windows())
            ADD_FAILURE() << w.name.toStdString() << " " << w.geometry.width() << "x"
                          << w.geometry.height();
    ASSERT_TRUE(picture) << "no window with the video's picture";
    EXPECT_EQ(picture->geometry.size(), QSize(200, 150));
    EXPECT_TRUE(clock.waitForWindow(IsMessageWindow, kEventTimeoutMs)) << "no message window";
    // On top, and never given the keyboard focus.
    EXPECT_TRUE(WindowProperty(*picture, "_NET_WM_STATE").contains(QLatin1String("ABOVE")));
    EXPECT_TRUE(WindowProperty(*picture, "WM_HINTS").contains(QLatin1String("input focus: False")));

    const QImage screen = ScreenShot();
    ASSERT_FALSE(screen.isNull());
    const QImage shown = screen.copy(picture->geometry);
    EXPECT_GE(ColoursIn(shown), 4u) << "the window shows no picture";
    if (monitor) {
        ASSERT_TRUE(monitor->started());
        // Any half second with the tone: over the whole recording the start-up's silence
        // would drown it on a slow machine.
        EXPECT_TRUE(WaitFor([&] { return monitor->loudestTone(660) > 250.0; }, kEventTimeoutMs))
            << "the video's sound was not heard (loudest " << monitor->loudestTone(660) << ")";
    }

    // The message window stays; the picture goes with the end of the medium.
    EXPECT_TRUE(clock.waitUntilGone(isPicture, kEventTimeoutMs))
        << "the picture window outlived its medium";
    // A program that had died would have lost its picture window as well, so the wait above proves
    // nothing without this check.
    EXPECT_TRUE(clock.running()) << "the program ended instead";
    ASSERT_TRUE(clock.terminate());
}

}  // namespace
