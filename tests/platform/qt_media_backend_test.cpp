/*
 * Plays and records real files through QtMediaBackend and measures the sound that results. The
 * fixture gives a Kuroba the real media control together with a beeper that counts and a shell
 * that only notes what it is asked to open, so a test can tell whether PlayAlarmSound ended in
 * sound, in beeps or in an opened document. A playback test writes its file, starts listening,
 * plays, waits for the control to close and then measures the recorded samples. The last test goes
 * the other way and records a tone from a test microphone.
 */
#include "platform/qt_media_backend.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/media/media_control.h"
#include "core/media/wave_file.h"
#include "support/audio_probe.h"
#include "support/platform_fakes.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

constexpr int kRate = SinkMonitor::kRate;
// A tone at a quarter of full scale measures about 8000; silence measures 0.
constexpr double kHeard = 1000;
// Upper limit for silence, and for a pitch that must be absent. Levels between this and kHeard
// count as neither.
constexpr double kSilent = 100;

// k works on the very mci, beeper and shell held here, so tests read the outcome from those
// members. They are declared before k and therefore outlive it; dir comes first of all, so the
// files are removed only after the player is gone.
class RealMedia : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        // Skipping in SetUp also keeps the test body from running.
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        k.mci.use(mci);
        k.beeper.use(beeper);
        k.shell.use(shell);
    }
    // Writing to a name again replaces the earlier content. The file is closed, and so flushed, on
    // return, before a player opens it.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString tone(const char* name, double frequency, int milliseconds) {
        return write(name, WaveFileBytes(PcmFormat{kRate, 1, 16, false},
                                         SinePcm16(frequency, milliseconds, kRate, 0.25)));
    }
    // Starts listening to the speakers; the recorder must be running before the sound starts.
    std::unique_ptr<SinkMonitor> listenToTheSpeakers() {
        auto monitor = std::make_unique<SinkMonitor>();
        EXPECT_TRUE(monitor->live()) << "parec delivers nothing from the default sink's monitor";
        return monitor;
    }
    // qWaitFor keeps the event loop running, which the backend needs to learn that playback has
    // ended. Gives false if the control is still open when the time is up.
    bool waitUntilClosed(int milliseconds) {
        return QTest::qWaitFor([this] { return mci.Mode() == MediaControl::kModeNotOpen; },
                               milliseconds);
    }

    QTemporaryDir dir;
    MediaControl mci{std::make_unique<QtMediaBackend>()};
    CountingBeeper beeper;
    RecordingShellOpener shell;
    Kuroba k;
};

TEST_F(RealMedia, WaveFileIsHeardOnceAndClosedAtItsEnd) {
    QString file = tone("bell.wav", 440, 800);
    auto monitor = listenToTheSpeakers();
    PlayAlarmSound(k, file);
    EXPECT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    EXPECT_EQ(mci.Mode(), MediaControl::kModePlaying);  // Play has returned at once
    EXPECT_TRUE(waitUntilClosed(kEventTimeoutMs));
    // The control can close while the last of the sound is still on its way to the monitor, so
    // listening goes on a little longer.
    monitor->listen(200);
    const std::vector<int16_t> heard = monitor->take();
    // The recording also holds the silence before and after the tone, which lowers its overall
    // level; hence limits of 250 and 125 instead of the full 1000.
    EXPECT_GT(ToneLevel(heard, kRate, 440), kHeard / 4);
    EXPECT_GT(Rms(heard), kHeard / 8);
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(RealMedia, WavesOfOtherLayoutsAreHeardAtTheirPitch) {
    const std::vector<int16_t> tone = SamplesOf(SinePcm16(523, 800, 44100, 0.25));
    QByteArray eightBit, stereo, floats;
    for (int16_t v : tone) {
        // Eight-bit wave samples are unsigned with silence at 128: 0 becomes 128, 8192 becomes 32
        // + 128 = 160, and -8192 becomes 96.
        eightBit.append(static_cast<char>((v >> 8) + 128));
        // The same sample twice, left then right, makes one interleaved frame of 4 bytes.
        stereo.append(reinterpret_cast<const char*>(&v), 2)
            .append(reinterpret_cast<const char*>(&v), 2);
        // Float samples run from -1 to 1, so 8192 becomes 0.25.
        const float f = static_cast<float>(v) / 32768.0f;
        floats.append(reinterpret_cast<const char*>(&f), 4);
    }
    struct Layout {
        const char* name;
        PcmFormat format;
        // Only refers to the byte arrays above, which outlive the loop.
        const QByteArray& pcm;
    };
    for (const Layout& l : {Layout{"u8.wav", {44100, 1, 8, false}, eightBit},
                            Layout{"stereo.wav", {44100, 2, 16, false}, stereo},
                            Layout{"float.wav", {44100, 1, 32, true}, floats}}) {
        QString file = write(l.name, WaveFileBytes(l.format, l.pcm));
        // A new monitor for each file, so the tone of the previous layout cannot be measured as
        // this one's.
        auto monitor = listenToTheSpeakers();
        PlayAlarmSound(k, file);
        EXPECT_EQ(mci.Error(), 0) << l.name << " " << mci.ErrorMessage().toStdString();
        EXPECT_TRUE(waitUntilClosed(kEventTimeoutMs)) << l.name;
        monitor->listen(200);
        // The pitch shows whether the layout was understood: stereo data played as mono, for
        // example, would take twice as long and sound an octave low, near 262 Hz.
        EXPECT_GT(ToneLevel(monitor->take(), kRate, 523), kHeard / 4) << l.name;
    }
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(RealMedia, MidiFileIsHeard) {
    // Several notes sound together, so the test below measures loudness and not a single pitch.
    QString file = write("tune.mid", ChordMidi({57, 60, 64, 69}, 1000));
    auto monitor = listenToTheSpeakers();
    PlayAlarmSound(k, file);
    EXPECT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    EXPECT_TRUE(waitUntilClosed(kEventTimeoutMs));
    monitor->listen(200);
    const std::vector<int16_t> heard = monitor->take();
    // The synthesizer plays softly; silence is exactly zero on the null sink.
    EXPECT_GT(Rms(heard), 30.0);
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(RealMedia, SoundOfAVideoFileIsHeard) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
    QString file = dir.filePath(QStringLiteral("clip.avi"));
    // Both tracks last about a second: 15 frames at 15 per second, and 22 buffers of 1024 samples
    // (GStreamer's default) at 22050 Hz. No shell is involved, so each "!" reaches the program as
    // an argument of its own.
    const QStringList pipeline =
        QStringLiteral(
            "-q videotestsrc num-buffers=15 ! video/x-raw,width=64,height=48,"
            "framerate=15/1 ! jpegenc ! avimux name=mux ! filesink location=%1 "
            "audiotestsrc freq=660 volume=0.25 num-buffers=22 ! "
            "audio/x-raw,rate=22050,channels=1 ! mux.")
            .arg(file)
            .split(QLatin1Char(' '));
    // execute waits for the program to end, so the clip is complete before it is played.
    ASSERT_EQ(QProcess::execute(gst, pipeline), 0);
    auto monitor = listenToTheSpeakers();
    PlayAlarmSound(k, file);
    EXPECT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    EXPECT_TRUE(waitUntilClosed(kEventTimeoutMs));
    monitor->listen(200);
    const std::vector<int16_t> heard = monitor->take();
    EXPECT_GT(ToneLevel(heard, kRate, 660), kHeard / 4);
}

TEST_F(RealMedia, CloseDuringPlaybackStopsTheSound) {
    // Much longer than the test should need to reach its CLOSE, so the silence afterwards is not
    // just the end of the file.
    QString file = tone("long.wav", 440, 5000);
    auto monitor = listenToTheSpeakers();
    PlayAlarmSound(k, file);
    ASSERT_EQ(mci.Error(), 0);
    const std::vector<int16_t> playing = monitor->listenForTone(440, kHeard, kEventTimeoutMs);
    mci.Command(QStringLiteral("CLOSE"));
    // The mode has changed by the time the command returns; no waiting is needed.
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    // What was already on its way to the speakers passes first.
    (void)monitor->listenForQuiet(kSilent, kEventTimeoutMs);
    monitor->listen(700);
    const std::vector<int16_t> closed = monitor->take();
    EXPECT_GT(ToneLevel(playing, kRate, 440), kHeard);
    EXPECT_LT(Rms(closed), kSilent);
}

TEST_F(RealMedia, SecondSoundReplacesTheFirst) {
    // Long enough that the first tone would still be sounding during the measurement if the second
    // had not replaced it.
    QString first = tone("first.wav", 440, 5000);
    QString second = tone("second.wav", 880, 3000);
    auto monitor = listenToTheSpeakers();
    PlayAlarmSound(k, first);
    EXPECT_GT(ToneLevel(monitor->listenForTone(440, kHeard, kEventTimeoutMs), kRate, 440), kHeard);
    PlayAlarmSound(k, second);
    ASSERT_EQ(mci.Error(), 0);
    EXPECT_EQ(mci.FileName, second);
    // Once the second is heard, the first is not heard with it.
    (void)monitor->listenForTone(880, kHeard, kEventTimeoutMs);
    // Drops what was recorded during the changeover, when the first tone may still be heard. The
    // next 800 ms are measured alone.
    monitor->take();
    monitor->listen(800);
    const std::vector<int16_t> heard = monitor->take();
    EXPECT_GT(ToneLevel(heard, kRate, 880), kHeard);
    EXPECT_LT(ToneLevel(heard, kRate, 440), kSilent);
}

TEST_F(RealMedia, FileWithoutAPlayerGoesToTheShell) {
    QString file = write("notes.txt", "歯医者の予約\n");
    PlayAlarmSound(k, file);
    EXPECT_EQ(shell.opened, QStringList{file});
    // The shell also receives the file's own folder, with a trailing slash.
    EXPECT_EQ(shell.folders, QStringList{dir.path() + QLatin1Char('/')});
    EXPECT_EQ(beeper.beeps, 0);
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
}

TEST_F(RealMedia, MissingFileBeeps) {
    // Pairs a BeepOnce setting with the beeps expected: 51 for 0, a single one for 1.
    for (const auto& [beepOnce, beeps] : {std::pair{0, 51}, std::pair{1, 1}}) {
        k.settings.BeepOnce = beepOnce;
        beeper.beeps = 0;
        QString file = dir.filePath(QStringLiteral("gone.wav"));
        PlayAlarmSound(k, file);
        // Checked without waiting: a missing file is found, and all its beeps are given, within
        // the PlayAlarmSound call.
        EXPECT_EQ(beeper.beeps, beeps);
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    }
}

TEST_F(RealMedia, UndecodableContentIsClosedWithTheBeepsOfAFailedPlay) {
    // Named like a sound, but no decoder recognises the bytes: found only once playing.
    QByteArray noise;
    // Gives the same bytes on each run, from 1 to 251 and never zero: 12, 49, 86 and so on.
    for (int i = 0; i < 4096; ++i) noise.append(static_cast<char>((i * 37 + 11) % 251 + 1));
    for (const auto& [beepOnce, beeps] : {std::pair{0, 51}, std::pair{1, 1}}) {
        k.settings.BeepOnce = beepOnce;
        beeper.beeps = 0;
        QString file = write("broken.mp3", noise);
        PlayAlarmSound(k, file);
        // The call itself reports no error. The failure arrives through the event loop, so the
        // beeps can be counted only after the wait below.
        EXPECT_EQ(mci.Error(), 0);
        EXPECT_TRUE(waitUntilClosed(kEventTimeoutMs));
        EXPECT_EQ(beeper.beeps, beeps) << "BeepOnce " << beepOnce;
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

// The extension alone marks these files as sounds, in capitals too, and that keeps them from the
// shell even though their content is plain text. The result of the wait is ignored; only the beeps
// and the shell are checked.
TEST_F(RealMedia, TextNamedAsAWaveBeepsAndNeverReachesTheShell) {
    for (const char* name : {"fake.wav", "fake.WAV", "fake.mid", "fake.avi"}) {
        beeper.beeps = 0;
        QString file = write(name, "歯医者の予約\n");
        PlayAlarmSound(k, file);
        (void)waitUntilClosed(8000);
        EXPECT_TRUE(shell.opened.isEmpty()) << name;
        // BeepOnce is left at its default here, which gives the same 51 beeps as the value 0
        // above.
        EXPECT_EQ(beeper.beeps, 51) << name;
    }
    // A document's own name still goes to its program, without a beep.
    beeper.beeps = 0;
    QString text = write("notes.txt", "歯医者の予約\n");
    PlayAlarmSound(k, text);
    EXPECT_EQ(shell.opened, QStringList{text});
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(RealMedia, RecordingHoldsTheToneSpokenIntoTheInput) {
    TestMicrophone microphone;
    if (!microphone.skipReason().isEmpty()) GTEST_SKIP() << microphone.skipReason().toStdString();
    const QString file = dir.filePath(QStringLiteral("msgv00.wav"));
    // The tone has to outlast the start of the recording and the two seconds recorded, hence six
    // seconds of it. Waiting until it sounds keeps a silent beginning out of the file.
    auto voice = PlayInto(microphone.speakerSink(), SinePcm16(660, 6000, kRate, 0.25), kRate);
    ASSERT_TRUE(WaitUntilSounding(microphone.speakerSink(), kEventTimeoutMs))
        << "the tone never sounded";

    mci.Command(QStringLiteral("Close"));
    // The file name and device type are set while the control is closed, ahead of the Open that
    // uses them.
    mci.FileName = file;
    mci.DeviceType = QStringLiteral("WaveAudio");
    mci.Command(QStringLiteral("Open"));
    EXPECT_EQ(mci.Error(), 0);
    mci.Command(QStringLiteral("Record"));
    EXPECT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    EXPECT_EQ(mci.Mode(), MediaControl::kModeRecording);
    // Two seconds of sound; the sound server may take a moment before the first arrives.
    EXPECT_TRUE(QTest::qWaitFor([this] { return mci.Length() >= 2000; }, kEventTimeoutMs));
    mci.Command(QStringLiteral("Stop"));
    // Save comes after Stop, when the recording is complete, and before Close gives up the device.
    mci.Command(QStringLiteral("Save"));
    EXPECT_EQ(mci.Error(), 0) << mci.ErrorMessage().toStdString();
    mci.Command(QStringLiteral("Close"));
    // The tone may have seconds left to play, so its process is ended here and then waited for.
    voice->kill();
    voice->waitForFinished();

    PcmFormat format;
    std::vector<int16_t> samples;
    ASSERT_TRUE(ReadWave16(file, &format, &samples));
    const double seconds = static_cast<double>(samples.size()) / format.sampleRate;
    // Slightly under the two seconds waited for is accepted, and up to one second over, since
    // recording goes on until Stop takes effect.
    EXPECT_GT(seconds, 1.9);
    EXPECT_LT(seconds, 3.0);
    EXPECT_GT(Rms(samples), kHeard);
    // 4000 is half of what a quarter-scale tone measures. The check at 440 Hz shows that the level
    // belongs to the tone and not to noise across all pitches.
    EXPECT_GT(ToneLevel(samples, format.sampleRate, 660), kHeard * 4);
    EXPECT_LT(ToneLevel(samples, format.sampleRate, 440), kSilent);
}

}  // namespace
