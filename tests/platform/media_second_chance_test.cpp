// A medium that breaks down after Play, as the speakers hear it: the real media control and
// backend against the test sound server, with a fault seam between them that reports the
// breakdown at a chosen point of the medium.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/media/beep_tone.h"
#include "core/media/media_control.h"
#include "core/media/wave_file.h"
#include "platform/qt_beeper.h"
#include "platform/qt_media_backend.h"
#include "support/audio_probe.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

constexpr int kRate = SinkMonitor::kRate;
// The medium: a low tone for its first part, a high one after it.
constexpr double kLowHz = 523;
constexpr double kHighHz = 784;
constexpr int kLowMs = 1500;
constexpr int kHighMs = 4000;
// Where the seam reports the first breakdown: well into the high tone.
constexpr int64_t kFirstFaultAtMs = 2000;
// How far a medium played again gets before a second breakdown, where there is one.
constexpr int64_t kSecondFaultAfterMs = 400;
constexpr double kHeard = 250;   // a tone at a quarter of full scale is near 8000
constexpr double kSilent = 100;  // what a tone that does not sound leaves
// The low tone played again from the beginning comes to about 2200 over what follows the
// breakdown; a compressed medium's seek may bring back a few milliseconds of it.
constexpr double kSliver = 1000;

// Reports a breakdown once the medium has played to a point, `faults` times at most; the
// medium itself plays on underneath, as a pipeline that posted an error may.
class FaultAfterPlay final : public MediaBackend {
public:
    FaultAfterPlay(std::unique_ptr<MediaBackend> real, int allowed)
        : m_real(std::move(real)), m_faultsLeft(allowed) {}

    int opens = 0;
    int faults = 0;
    int64_t seekedTo = -1;

    MediaFault openPlayback(const QString& path) override {
        ++opens;
        m_broken = false;
        m_breaksAt = opens == 1 ? kFirstFaultAtMs : -1;
        return m_real->openPlayback(path);
    }
    MediaFault play() override { return m_real->play(); }
    void seek(int64_t positionMs) override {
        seekedTo = positionMs;
        m_breaksAt = positionMs + kSecondFaultAfterMs;
        m_real->seek(positionMs);
    }
    MediaFault openRecording(const QString& path) override { return m_real->openRecording(path); }
    MediaFault record() override { return m_real->record(); }
    void stop() override { m_real->stop(); }
    MediaFault save(const QString& path) override { return m_real->save(path); }
    void close() override { m_real->close(); }
    MediaProgress progress() const override {
        MediaProgress p = m_real->progress();
        if (!m_broken && m_faultsLeft > 0 && m_breaksAt >= 0 && p.position >= m_breaksAt) {
            m_broken = true;
            --m_faultsLeft;
            ++const_cast<FaultAfterPlay*>(this)->faults;
        }
        p.failed = p.failed || m_broken;
        return p;
    }

private:
    std::unique_ptr<MediaBackend> m_real;
    mutable int m_faultsLeft;
    mutable bool m_broken = false;
    int64_t m_breaksAt = -1;
};

struct Medium {
    const char* name;
    // The gst-launch pipeline that encodes the wave file %1 into %2.
    const char* encode;
    const char* suffix;
};
void PrintTo(const Medium& m, std::ostream* os) {
    *os << m.name;
}

constexpr const char* kAudioIn = "filesrc location=%1 ! wavparse ! audioconvert ! ";

const Medium kMedia[] = {
    {"Ogg", "vorbisenc ! oggmux ! filesink location=%2", "ogg"},
    {"Mp3", "lamemp3enc ! id3v2mux ! filesink location=%2", "mp3"},
    {"Flac", "flacenc ! filesink location=%2", "flac"},
    {"AviVideo",
     "audio/x-raw,rate=22050,channels=1 ! mux. videotestsrc num-buffers=83 ! "
     "video/x-raw,width=160,height=120,framerate=15/1 ! jpegenc ! avimux name=mux ! "
     "filesink location=%2",
     "avi"},
};

class MediaSecondChance : public ::testing::TestWithParam<std::tuple<Medium, int>> {
public:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gst.isEmpty()) GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
        const Medium& m = std::get<0>(GetParam());
        const QString wave = dir.filePath(QStringLiteral("tones.wav"));
        ASSERT_TRUE(WriteWaveFile(
            wave, PcmFormat{kRate, 1, 16, false},
            SinePcm16(kLowHz, kLowMs, kRate, 0.25) + SinePcm16(kHighHz, kHighMs, kRate, 0.25)));
        medium = dir.filePath(QStringLiteral("tones.") + QLatin1String(m.suffix));
        const QString pipeline =
            QLatin1String("-q ") + QLatin1String(kAudioIn) + QLatin1String(m.encode);
        ASSERT_EQ(QProcess::execute(gst, pipeline.arg(wave, medium).split(QLatin1Char(' '))), 0);

        seam = new FaultAfterPlay(std::make_unique<QtMediaBackend>(), std::get<1>(GetParam()));
        mci = std::make_unique<MediaControl>(std::unique_ptr<MediaBackend>(seam));
        k.mci.use(*mci);
        k.beeper.use(beeper);
        k.shell.use(shell);
        k.host.use(host);
        monitor = std::make_unique<SinkMonitor>();
        ASSERT_TRUE(monitor->live()) << "parec delivers nothing from the default sink's monitor";
    }

    // Listens until `done` holds for what was heard so far; returns what was heard.
    std::vector<int16_t> hearUntil(const std::function<bool(const std::vector<int16_t>&)>& done) {
        return monitor->listenUntil(done, kEventTimeoutMs);
    }

    QTemporaryDir dir;
    QString medium;
    QtBeeper beeper;
    FaultAfterPlay* seam = nullptr;
    std::unique_ptr<MediaControl> mci;
    RecordingShellOpener shell;
    FakeHost host;
    Kuroba k;
    std::unique_ptr<SinkMonitor> monitor;
};

TEST_P(MediaSecondChance, PlaysOnFromWhereItBrokeDownAndBeepsOnlyWhenItBreaksAgain) {
    const int faults = std::get<1>(GetParam());
    const auto broken = [this](int times) {
        return [this, times](const std::vector<int16_t>&) { return seam->faults >= times; };
    };
    QString file = medium;
    PlayAlarmSound(k, file);
    ASSERT_EQ(mci->Error(), 0) << mci->ErrorMessage().toStdString();
    // The low tone first, then the breakdown in the high one.
    const std::vector<int16_t> before = hearUntil(broken(1));
    ASSERT_EQ(seam->faults, 1) << "the medium never reached the point of its breakdown";
    EXPECT_GT(ToneLevel(before, kRate, kLowHz), kHeard);

    // Opened once more and moved to where it was, not to its beginning.
    EXPECT_EQ(seam->opens, 2);
    EXPECT_GE(seam->seekedTo, kFirstFaultAtMs);
    EXPECT_FALSE(beeper.IsBeeping());

    if (faults == 1) {
        // It plays on to its end without a beep, and the low tone does not come back.
        std::vector<int16_t> after = monitor->listenForTone(kHighHz, kHeard, kEventTimeoutMs);
        const size_t half = std::min(after.size(), static_cast<size_t>(kRate / 2));
        EXPECT_GT(ToneLevel(std::vector<int16_t>(after.end() - static_cast<std::ptrdiff_t>(half),
                                                 after.end()),
                            kRate, kHighHz),
                  kHeard)
            << "the medium played again was not heard";
        const std::vector<int16_t> rest = hearUntil([this](const std::vector<int16_t>&) {
            return mci->Mode() == MediaControl::kModeNotOpen;
        });
        after.insert(after.end(), rest.begin(), rest.end());
        EXPECT_EQ(mci->Mode(), MediaControl::kModeNotOpen) << "the medium never ended";
        EXPECT_LT(ToneLevel(after, kRate, kLowHz), kSliver)
            << "it started again from its beginning";
        EXPECT_LT(ToneLevel(after, kRate, kBeepToneHz), kSilent);
        EXPECT_FALSE(beeper.IsBeeping());
        EXPECT_EQ(seam->opens, 2);
    } else {
        // Broken down twice: the beeps, and no third try.
        (void)hearUntil(broken(2));
        ASSERT_EQ(seam->faults, 2) << "the medium played again never got far enough";
        EXPECT_TRUE(beeper.IsBeeping());
        std::vector<int16_t> beeps = monitor->listenForTone(kBeepToneHz, kHeard, kEventTimeoutMs);
        monitor->listen(2000);
        const std::vector<int16_t> more = monitor->take();
        beeps.insert(beeps.end(), more.begin(), more.end());
        EXPECT_GE(CountBursts(beeps, kRate, 2000), 3);
        EXPECT_EQ(seam->opens, 2);
    }
    mci->Command(QStringLiteral("Close"));
}

INSTANTIATE_TEST_SUITE_P(Media, MediaSecondChance,
                         ::testing::Combine(::testing::ValuesIn(kMedia), ::testing::Values(1, 2)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) == 1 ? "BreaksOnce" : "BreaksTwice");
                         });

}  // namespace
