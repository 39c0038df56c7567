#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/admin/voice_message.h"
#include "core/base/cp932.h"
#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/media/wave_file.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"

namespace {

// One run of the clock in `programDir`: the start-up's reading and default alarm, sounds
// played through a scripted device.
struct ClockRun {
    Kuroba k;
    FakeHost host;
    ScriptedPrompter prompter;
    CountingBeeper beeper;
    RecordingShellOpener shell;
    ScriptedMci mci;

    explicit ClockRun(const QString& programDir) {
        k.host.use(host);
        k.prompter.use(prompter);
        k.beeper.use(beeper);
        k.shell.use(shell);
        k.mci.use(mci.control);
        FixStartupPaths(k, programDir);
        (void)LoadOwnSettingsFile(k);
        EnsureDefaultAlarm(k, programDir);
    }
    const AlarmRecord* find(const QString& message) const {
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[static_cast<size_t>(i)].Message == message)
                return &k.Alarms[static_cast<size_t>(i)];
        return nullptr;
    }
    // The file the device was asked to play for `sound`, as PlayAlarmSound passes it on.
    QString played(const QString& sound) {
        mci.backend->calls.clear();
        QString file = sound;
        PlayAlarmSound(k, file);
        for (const QString& call : mci.backend->calls)
            if (call.startsWith(QLatin1String("openPlayback ")))
                return call.mid(static_cast<qsizetype>(sizeof "openPlayback ") - 1);
        return {};
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProgramFolderName : public ::testing::TestWithParam<const char*> {};

// The default sound and a voice message recorded on the spot still play their own files after
// a save and a restart, whatever the program folder is called.
TEST_P(ProgramFolderName, DefaultSoundAndVoiceMessagePlayTheirFilesAfterARestart) {
    QTemporaryDir root;
    const QString folder = QString::fromUtf8(GetParam());
    ASSERT_TRUE(QDir(root.path()).mkdir(folder));
    const QString programDir = root.path() + QLatin1Char('/') + folder;
    const QString defaultWav = programDir + QStringLiteral("/default.wav");
    {
        QFile f(defaultWav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WaveFileBytes(PcmFormat{}, QByteArray(4410, '\x10')));
    }
    QString voiceWav;
    {
        ClockRun first(programDir);
        first.mci.backend->recordedPcm = QByteArray(2205 * 2, '\x22');
        const QString recorded = RecordVoiceMessage(first.k);
        ASSERT_FALSE(recorded.isEmpty());
        voiceWav = programDir + QStringLiteral("/msgv00.wav");
        ASSERT_TRUE(QFile::exists(voiceWav));
        // What the alarm keeps is something the settings file can hold.
        EXPECT_TRUE(FitsCp932(recorded)) << recorded.toStdString();
        first.k.WorkAlarm = AlarmRecord{};
        first.k.WorkAlarm.RingTime = first.host.now + 1;
        first.k.WorkAlarm.Message = QStringLiteral("声の伝言");
        first.k.WorkAlarm.SoundFile = recorded;
        ASSERT_TRUE(AddAlarm(first.k));
        SortAlarms(first.k);
        EXPECT_EQ(first.played(recorded), voiceWav);
        QString error;
        ASSERT_TRUE(SaveSettingsFile(first.k, &error)) << error.toStdString();
    }

    ClockRun second(programDir);
    const AlarmRecord* voice = second.find(QStringLiteral("声の伝言"));
    const AlarmRecord* byDefault = second.find(QStringLiteral("#defaultbeep"));
    ASSERT_TRUE(voice && byDefault);
    // The file's default alarm is kept: start-up adds no second one.
    EXPECT_EQ(second.k.Alarms[second.k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));
    EXPECT_EQ(second.k.AlarmCount(), 2);
    EXPECT_FALSE(voice->SoundFile.contains(QLatin1Char('?'))) << voice->SoundFile.toStdString();

    EXPECT_EQ(second.played(voice->SoundFile), voiceWav);
    EXPECT_EQ(second.played(byDefault->SoundFile), defaultWav);
    EXPECT_EQ(second.played(QString()), defaultWav);  // an alarm without a sound of its own
    EXPECT_EQ(second.beeper.beeps, 0);
    // The voice file is named by an alarm: it is no orphan.
    DeleteOrphanVoiceFiles(second.k);
    EXPECT_EQ(fileBytes(voiceWav), WaveFileBytes(PcmFormat{}, QByteArray(2205 * 2, '\x22')));
}

INSTANTIATE_TEST_SUITE_P(Folders, ProgramFolderName,
                         ::testing::Values("jörg", "乾杯🍺", "時計", "plain"));

}  // namespace
