#include <gtest/gtest.h>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"
#include "monitor_recording.h"
#include "support/busy_cores.h"

namespace {

constexpr int kRings = 10;
constexpr int kHeardAtLeast = 9;
constexpr double kVideoHz = 660;
constexpr double kHeard = 250;  // the tone at a quarter of full scale comes to about 8000

// A start script that runs the program in place (same process, same folder) with its log
// appended to `log`.
QString WriteLoggingStart(const QString& dir, const QString& log) {
    const QString script = QDir(dir).filePath(QStringLiteral("pellory-logged"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QStringLiteral("#!/bin/sh\nexec '%1' 2>>'%2'\n")
                .arg(QDir(dir).filePath(QStringLiteral("pellory")), log)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return script;
}

// A video alarm on a machine whose every core is busy (a build running on all of them): its own
// sound is heard, ring after ring, and the media player does not break down on the way (a
// breakdown would be played once more and still be heard, only late). Each ring is a fresh start
// that finds the alarm due since yesterday, so the video opens while the message window is being
// built, as at a real ring.
TEST_F(ClockE2E, VideoAlarmsAreHeardWhileEveryCoreIsBusy) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
        QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        GTEST_SKIP() << "no test sound server to listen on";
    // Three seconds of a small picture with a tone.
    const QString video = file("morning.avi");
    ASSERT_EQ(
        QProcess::execute(gst, QStringLiteral("-q videotestsrc num-buffers=45 ! "
                                              "video/x-raw,width=160,height=120,framerate=15/1 ! "
                                              "jpegenc ! avimux name=mux ! filesink location=%1 "
                                              "audiotestsrc freq=660 volume=0.25 num-buffers=66 ! "
                                              "audio/x-raw,rate=22050,channels=1 ! mux.")
                                   .arg(video)
                                   .split(QLatin1Char(' '))),
        0);

    const QString log = file("clock.log");
    const QString start = WriteLoggingStart(dir.path(), log);
    ASSERT_FALSE(start.isEmpty());

    const BusyCores load;
    int heard = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        SCOPED_TRACE(testing::Message() << "ring " << ring);
        QFile::remove(file("zanbel.ini"));
        AlarmRecord alarm = once(CurrentDate() - 1, "体操の時間です");
        alarm.SoundFile = video;
        writeSettings({alarm});
        ASSERT_FALSE(HasFatalFailure());
        // A recording of its own for each ring: an earlier ring's tone does not count.
        MonitorRecording monitor(dir.filePath(QStringLiteral("monitor-%1.raw").arg(ring)));
        ASSERT_TRUE(monitor.started());

        QFile::remove(log);
        ClockProcess clock(dir.path());
        clock.runInstead(start, QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(clock.start());
        ASSERT_TRUE(clock.waitForWindow(IsMessageWindow, kStartTimeoutMs)) << "no message window";
        const bool sounded =
            WaitFor([&] { return monitor.loudestTone(kVideoHz) > kHeard; }, kEventTimeoutMs);
        ASSERT_TRUE(clock.terminate()) << "still running after the termination signal";
        const QByteArray said = contents(log);
        const bool brokeDown = said.contains("the media player stopped playing");
        if (sounded && !brokeDown) ++heard;
        if (!sounded)
            std::fprintf(stderr, "ring %d: the video's sound was not heard (loudest %.0f)\n", ring,
                         monitor.loudestTone(kVideoHz));
        if (brokeDown) std::fprintf(stderr, "ring %d: %s", ring, said.constData());
    }
    EXPECT_GE(heard, kHeardAtLeast) << "heard in " << heard << " of " << kRings << " rings";
}

}  // namespace
