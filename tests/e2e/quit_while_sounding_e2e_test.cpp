#include <gtest/gtest.h>

#include <QStandardPaths>

#include "clock_e2e_fixture.h"
#include "core/base/calendar.h"

namespace {

// The program ended while its sound has just begun: the beeps of a missing file, a wave file on
// the wave device, or compressed audio through the media player. Each batch starts and ends
// the program ten times, taking the three kinds in turn; the five batches make fifty rounds.
constexpr int kRoundsPerBatch = 10;

bool MultimediaLoaded(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) &&
           maps.readAll().contains(QByteArrayLiteral(PELLORY_MULTIMEDIA_MODULE));
}

class QuitWhileSounding : public ClockE2E, public ::testing::WithParamInterface<int> {};

TEST_P(QuitWhileSounding, EndsCleanlyEveryTime) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
    // Five seconds of a tone as Ogg Vorbis: long enough to be sounding when the program ends.
    const QString ogg = file("tone.ogg");
    ASSERT_EQ(QProcess::execute(gst, QStringLiteral("-q audiotestsrc freq=523 num-buffers=220 ! "
                                                    "audioconvert ! vorbisenc ! oggmux ! "
                                                    "filesink location=%1")
                                         .arg(ogg)
                                         .split(QLatin1Char(' '))),
              0);
    const QString sounds[] = {file("gone.wav"), file("default.wav"), ogg};

    for (int round = 0; round < kRoundsPerBatch; ++round) {
        const QString& sound = sounds[(GetParam() * kRoundsPerBatch + round) % 3];
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << sound.toStdString());
        QFile::remove(file("zanbel.ini"));
        // Due yesterday: it rings during start-up, sound first, then its message window.
        AlarmRecord alarm = once(CurrentDate() - 1, "終了の確認");
        alarm.SoundFile = sound;
        writeSettings({alarm});
        ASSERT_FALSE(HasFatalFailure());

        ClockProcess clock(dir.path());
        ASSERT_TRUE(clock.start());
        ASSERT_TRUE(clock.waitForWindow(IsMessageWindow, kStartTimeoutMs)) << "no message window";
        // The sound stack is up: the multimedia module has been loaded for the ring.
        ASSERT_TRUE(WaitFor([&] { return MultimediaLoaded(clock.pid()); }, kEventTimeoutMs));
        ASSERT_TRUE(clock.terminate()) << "still running after the termination signal";
        // A crash in the sound stack's teardown, or a sanitizer's finding, is not a clean exit.
        EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(clock.exitCode(), 0);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, QuitWhileSounding, ::testing::Range(0, 5));

}  // namespace
