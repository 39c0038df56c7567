#include <gtest/gtest.h>

#include <QDir>

#include "clock_e2e_fixture.h"
#include "core/base/cp932.h"
#include "core/media/wave_file.h"
#include "monitor_recording.h"

namespace {

constexpr double kDefaultTone = 523;
constexpr double kVoiceTone = 784;
// A tone at a quarter of full scale measures about 8000 over a window it fills.
constexpr double kHeard = 1500;

void writeTone(const QString& path, double frequency) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WaveFileBytes(PcmFormat{}, SinePcm16(frequency, 2500, 22050, 0.25)));
}

// The clock in a folder whose name code page 932 cannot hold: what its first run saves brings
// back the default sound, and a voice message kept by its name, as the files they are.
TEST_F(ClockE2E, InAFolderNamedWithUmlautAndBeerTheDefaultSoundAndAVoiceMessagePlay) {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
        QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        GTEST_SKIP() << "no test sound server (PULSE_SERVER) or no parec";
    const QString folder = QStringLiteral("jörg 🍺");
    ASSERT_FALSE(FitsCp932(folder));
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const QString programDir = dir.filePath(folder);
    ASSERT_TRUE(ClockProcess::InstallProgram(programDir));
    ASSERT_TRUE(QFile::remove(programDir + QStringLiteral("/default.wav")));
    writeTone(programDir + QStringLiteral("/default.wav"), kDefaultTone);
    writeTone(programDir + QStringLiteral("/msgv00.wav"), kVoiceTone);

    {  // The first start makes the default alarm; the shut-down saves it.
        ClockProcess first(programDir);
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(first.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
        ASSERT_TRUE(first.terminate());
    }
    FakedKuroba faked;
    Kuroba& saved = faked.k;
    FixStartupPaths(saved, programDir);
    (void)LoadOwnSettingsFile(saved);
    ASSERT_EQ(saved.AlarmCount(), 1);
    EXPECT_EQ(saved.Alarms[0].Message, QStringLiteral("#defaultbeep"));
    EXPECT_FALSE(saved.Alarms[0].SoundFile.contains(QLatin1Char('?')))
        << saved.Alarms[0].SoundFile.toStdString();

    // Two alarms due a few seconds after the next start: one with the voice message as the
    // recorder keeps it, one without a sound of its own (the default alarm's sound).
    const double ring = CurrentDate() + MakeTime(0, 0, 8);
    for (const auto& [message, sound] :
         {std::pair{"声の伝言", QStringLiteral("msgv00.wav")}, std::pair{"既定の音", QString()}}) {
        saved.WorkAlarm = once(ring, message);
        saved.WorkAlarm.SoundFile = sound;
        ASSERT_TRUE(AddAlarm(saved));
    }
    SortAlarms(saved);
    QString error;
    ASSERT_TRUE(SaveSettingsFile(saved, &error)) << error.toStdString();

    MonitorRecording monitor(file("monitor.raw"));
    ASSERT_TRUE(monitor.started());
    ClockProcess second(programDir);
    ASSERT_TRUE(second.start());
    for (int ringNumber = 0; ringNumber < 2; ++ringNumber) {
        const auto message = second.waitForWindow(IsMessageWindow, msUntil(ring) + kStartTimeoutMs);
        ASSERT_TRUE(message) << "ring " << ringNumber << " did not come";
        // The player starts asynchronously: the sound may follow the window by a moment.
        WaitFor(
            [&] {
                return monitor.loudestTone(ringNumber == 0 ? kVoiceTone : kDefaultTone) > kHeard ||
                       monitor.loudestTone(ringNumber == 0 ? kDefaultTone : kVoiceTone) > kHeard;
            },
            kEventTimeoutMs);
        EXPECT_TRUE(second.closeWithKey(*message, "Escape", kEventTimeoutMs));
    }
    EXPECT_TRUE(WaitFor([&] { return monitor.loudestTone(kVoiceTone) > kHeard; }, kEventTimeoutMs))
        << "the voice message was not heard";
    EXPECT_TRUE(
        WaitFor([&] { return monitor.loudestTone(kDefaultTone) > kHeard; }, kEventTimeoutMs))
        << "the default sound was not heard";
    EXPECT_TRUE(second.terminate());
}

}  // namespace
