// The beeps that stand in for a sound that cannot be played, as the speakers hear them: the
// real beeper, media control and backend against the test sound server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/engine/sound.h"
#include "core/media/beep_tone.h"
#include "core/media/media_control.h"
#include "core/media/wave_file.h"
#include "core/store/startup.h"
#include "platform/qt_beeper.h"
#include "platform/qt_media_backend.h"
#include "support/audio_probe.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

constexpr int kRate = SinkMonitor::kRate;
// A beep is at half of full scale (RMS about 11000); the null sink is exactly 0 in between.
constexpr double kBeepLevel = 2000;

QByteArray NoiseBytes(int count) {
    QByteArray bytes;
    uint32_t x = 2463534242u;
    for (int i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(static_cast<char>(x & 0xFF));
    }
    return bytes;
}

QByteArray HeaderOnlyWave() {
    // A wave of two seconds whose audio was cut off right after the header.
    const QByteArray full =
        WaveFileBytes(PcmFormat{kRate, 1, 16, false}, SinePcm16(440, 2000, kRate, 0.25));
    return full.left(44);
}

class HeardBeeps : public ::testing::Test {
public:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        k.mci.use(mci);
        k.beeper.use(beeper);
        k.shell.use(shell);
        k.host.use(host);
        monitor = std::make_unique<SinkMonitor>();
        ASSERT_TRUE(monitor->live()) << "parec delivers nothing from the default sink's monitor";
    }

    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Rings an alarm with `sound` that came due a minute ago, as the clock's tick does, and runs
    // `whileShown` while its message window is open.
    void ring(const QString& sound, const std::function<void()>& whileShown) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = host.now - MakeTime(0, 1, 0);
        k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
        k.WorkAlarm.Message = QStringLiteral("起きる時間です");
        k.WorkAlarm.SoundFile = sound;
        ASSERT_TRUE(AddAlarm(k));
        EnsureDefaultAlarm(k, dir.path());
        SortAlarms(k);
        monitor->take();
        QElapsedTimer clock;
        clock.start();
        host.onMessage = [&](const MessageWindowContent&) {
            shownAfterMs = clock.elapsed();
            // A medium that fails only after Play is still playing: its beeps follow later.
            soundingWhenShown = beeper.IsBeeping() || mci.Mode() == MediaControl::kModePlaying;
            whileShown();
        };
        Timer_Timer(k);
        ASSERT_EQ(host.messages.size(), 1u) << "no message window";
    }

    // What the speakers played over the next `milliseconds`.
    std::vector<int16_t> hear(int milliseconds) {
        monitor->listen(milliseconds);
        return monitor->take();
    }

    QTemporaryDir dir;
    QtBeeper beeper;
    MediaControl mci{std::make_unique<QtMediaBackend>()};
    RecordingShellOpener shell;
    FakeHost host;
    Kuroba k;
    std::unique_ptr<SinkMonitor> monitor;
    qint64 shownAfterMs = -1;
    bool soundingWhenShown = false;
};

struct UnplayableSound {
    const char* name;
    std::function<QString(HeardBeeps&)> make;
};
void PrintTo(const UnplayableSound& c, std::ostream* os) {
    *os << c.name;
}

class UnplayableSoundBeeps : public HeardBeeps,
                             public ::testing::WithParamInterface<UnplayableSound> {};

TEST_P(UnplayableSoundBeeps, ManyTonesOrOneAsBeepOnceSaysWhileTheMessageIsShown) {
    const QString sound = GetParam().make(*this);
    k.settings.BeepOnce = 0;
    std::vector<int16_t> heard;
    // From the first tone heard on: the series takes kFallbackBeeps periods.
    const int seriesMs = kFallbackBeeps * kBeepPeriodMs;
    ring(sound, [&] {
        heard = monitor->listenForTone(kBeepToneHz, 1000.0, kEventTimeoutMs);
        const std::vector<int16_t> rest = hear(seriesMs + 1000);
        heard.insert(heard.end(), rest.begin(), rest.end());
    });
    EXPECT_GE(shownAfterMs, 0);
    EXPECT_TRUE(soundingWhenShown) << "the message window waited for the sound";
    const int tones = CountBursts(heard, kRate, kBeepLevel);
    EXPECT_GE(tones, 40);
    EXPECT_LE(tones, kFallbackBeeps);
    EXPECT_GT(ToneLevel(heard, kRate, kBeepToneHz), 1000.0);
    EXPECT_TRUE(shell.opened.isEmpty());

    // Once the series has ended, the same alarm with BeepOnce 1 gives a single tone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !beeper.IsBeeping(); }, kEventTimeoutMs));
    (void)monitor->listenForQuiet(100.0, kEventTimeoutMs);
    host.messages.clear();
    k.settings.BeepOnce = 1;
    ring(sound, [&] {
        heard = monitor->listenForTone(kBeepToneHz, 1000.0, kEventTimeoutMs);
        const std::vector<int16_t> rest = hear(2000);
        heard.insert(heard.end(), rest.begin(), rest.end());
    });
    EXPECT_EQ(CountBursts(heard, kRate, kBeepLevel), 1);
    EXPECT_TRUE(shell.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableSoundBeeps,
    ::testing::Values(
        UnplayableSound{
            "Missing",
            [](HeardBeeps& beeps) { return beeps.dir.filePath(QStringLiteral("gone.wav")); }},
        UnplayableSound{
            "RandomBytesNamedWave",
            [](HeardBeeps& beeps) { return beeps.write("noise.wav", NoiseBytes(8192)); }},
        UnplayableSound{
            "TextNamedWave",
            [](HeardBeeps& beeps) { return beeps.write("memo.wav", "明日は八時に集合\nhello\n"); }},
        UnplayableSound{"WaveCutAfterItsHeader",
                        [](HeardBeeps& beeps) { return beeps.write("cut.wav", HeaderOnlyWave()); }},
        // No decoder knows the bytes: the failure shows only after Play.
        UnplayableSound{
            "RandomBytesNamedMp3",
            [](HeardBeeps& beeps) { return beeps.write("noise.mp3", NoiseBytes(8192)); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HeardBeeps, CloseSilencesTheRestOfTheSeries) {
    std::vector<int16_t> before, after;
    ring(dir.filePath(QStringLiteral("gone.wav")), [&] {
        before = monitor->listenUntil(
            [](const std::vector<int16_t>& heard) {
                return CountBursts(heard, kRate, kBeepLevel) >= 6;
            },
            kEventTimeoutMs);
        EXPECT_TRUE(beeper.IsBeeping());
        mci.Command(QStringLiteral("CLOSE"));  // the clock's stop command
        EXPECT_FALSE(beeper.IsBeeping());
        (void)monitor->listenForQuiet(100.0, kEventTimeoutMs);  // what was already on its way
        after = hear(2000);
    });
    EXPECT_GE(CountBursts(before, kRate, kBeepLevel), 5);
    EXPECT_EQ(CountBursts(after, kRate, kBeepLevel), 0);
    EXPECT_LT(Rms(after), 100.0);
}

TEST_F(HeardBeeps, TheNextAlarmsSoundSilencesTheSeries) {
    const QString bell = write("bell.wav", WaveFileBytes(PcmFormat{kRate, 1, 16, false},
                                                         SinePcm16(440, 3000, kRate, 0.25)));
    std::vector<int16_t> after;
    ring(dir.filePath(QStringLiteral("gone.wav")), [&] {
        (void)monitor->listenForTone(kBeepToneHz, 1000.0, kEventTimeoutMs);
        QString next = bell;
        PlayAlarmSound(k, next);
        // Once the bell is heard, what the beeps had on its way has passed too.
        (void)monitor->listenForTone(440, 1000.0, kEventTimeoutMs);
        (void)hear(200);
        after = hear(1000);
    });
    EXPECT_GT(ToneLevel(after, kRate, 440), 1000.0);
    EXPECT_LT(ToneLevel(after, kRate, kBeepToneHz), 100.0);
}

}  // namespace
