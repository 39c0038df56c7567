// A video chosen as an alarm's sound shows its picture in a window of its own while it plays.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/media/media_control.h"
#include "core/media/wave_file.h"
#include "platform/qt_media_backend.h"
#include "support/audio_probe.h"
#include "support/platform_fakes.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"
#include "ui/widgets/video_window.h"

namespace {

constexpr int kRate = SinkMonitor::kRate;

// Colours of a picture, coarsely: a uniform (black, blank) picture has one.
size_t ColoursIn(const QImage& image) {
    std::set<QRgb> colours;
    // Samples every second pixel both ways and keeps the upper four bits of each channel, so 0x12
    // and 0x1F count as the same shade and slight noise does not pass for a picture.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return colours.size();
}

class VideoPicture : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
        k.mci.use(mci);
        k.beeper.use(beeper);
        k.shell.use(shell);
    }
    // Colour bars and a 660 Hz tone, about `seconds` long.
    QString makeVideo(const char* name, int seconds) {
        const QString file = dir.filePath(QString::fromUtf8(name));
        // The chained arg calls fill %1, %2 and %3 in that order, wherever they stand in the text.
        // For 3 seconds that is 45 frames at 15 a second, and 66 audio buffers of 1024 samples
        // (the element's default), about 3.07 s at 22050 Hz. The text is split at each space after
        // the path is in, so the name must not contain one.
        const QStringList pipeline =
            QStringLiteral(
                "-q videotestsrc num-buffers=%2 ! video/x-raw,width=160,height=120,"
                "framerate=15/1 ! jpegenc ! avimux name=mux ! filesink location=%1 "
                "audiotestsrc freq=660 volume=0.25 num-buffers=%3 ! "
                "audio/x-raw,rate=22050,channels=1 ! mux.")
                .arg(file)
                .arg(15 * seconds)
                .arg(22 * seconds)
                .split(QLatin1Char(' '));
        // An ASSERT cannot be used in a function that returns a value; on failure the path is
        // still returned and the test goes on to fail at playback.
        EXPECT_EQ(QProcess::execute(gst, pipeline), 0);
        return file;
    }
    const VideoWindow* window() const { return backend->videoWindow(); }
    bool closed() const { return mci.Mode() == MediaControl::kModeNotOpen; }

    QString gst;
    QTemporaryDir dir;
    // The media control owns the backend; this plain pointer is kept to reach the video window and
    // is valid as long as mci lives. It must be declared before mci, which is built from it.
    QtMediaBackend* backend = new QtMediaBackend;
    MediaControl mci{std::unique_ptr<MediaBackend>(backend)};
    CountingBeeper beeper;
    RecordingShellOpener shell;
    // Declared last, so it is destroyed before the control, beeper and shell it was given in
    // SetUp.
    Kuroba k;
};

TEST_F(VideoPicture, ShownTitledWithTheFileWhileHeardAndGoneAtTheEnd) {
    QString file = makeVideo("朝の体操.avi", 3);
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.live());
    PlayAlarmSound(k, file);
    ASSERT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    // There is no window object until a picture arrives, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() && window()->isVisible(); }, kEventTimeoutMs))
        << "no picture window";
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("朝の体操.avi"));
    // Together these let the picture stay above other windows without taking the keyboard from the
    // one in use.
    EXPECT_TRUE(window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window()->testAttribute(Qt::WA_ShowWithoutActivating));
    // The window takes the size of the picture that makeVideo asks for.
    EXPECT_EQ(window()->size(), QSize(160, 120));
    // Grabbing is not a const operation in Qt, while the accessor hands out a const window.
    const QImage picture = const_cast<VideoWindow*>(window())->grab().toImage();
    EXPECT_GE(ColoursIn(picture), 4u) << "the picture is blank";
    // The sound may start a moment after the first picture.
    std::vector<int16_t> heard;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each pass adds a quarter of a second or so to what was heard before and measures the
            // whole again.
            monitor.listen(250);
            const std::vector<int16_t> more = monitor.take();
            heard.insert(heard.end(), more.begin(), more.end());
            return ToneLevel(heard, kRate, 660) > 250.0;
        },
        4000))
        << "the video's sound was not heard";

    // No command is given here: the control has to close by itself when the video ends, and the
    // window goes with it. No beep means the fallback for unplayable files was not used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, kEventTimeoutMs));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(VideoPicture, CloseAndTheNextSoundTakeThePictureAway) {
    // Long enough that the clip is still playing when it is closed, and later when the bell
    // replaces it.
    QString file = makeVideo("clip.avi", 5);
    PlayAlarmSound(k, file);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window() && window()->isVisible(); }, kEventTimeoutMs));
    // The window must be gone when the command returns; no events are processed before the check.
    mci.Command(QStringLiteral("CLOSE"));
    EXPECT_EQ(window(), nullptr);

    PlayAlarmSound(k, file);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window() && window()->isVisible(); }, kEventTimeoutMs));
    QString bell = dir.filePath(QStringLiteral("bell.wav"));
    ASSERT_TRUE(
        WriteWaveFile(bell, PcmFormat{kRate, 1, 16, false}, SinePcm16(440, 1500, kRate, 0.25)));
    PlayAlarmSound(k, bell);
    // The bell has no picture: its window never shows. That can only be watched for a while,
    // after the video's window showed that pictures do come up.
    EXPECT_FALSE(QTest::qWaitFor([&] { return window() && window()->isVisible(); }, 1500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, kEventTimeoutMs));
}

}  // namespace
