/*
 * Records voice messages to real wave files and checks their names, their contents and the
 * clean-up of files that no alarm uses. A test starts a tone on the microphone, removes orphans
 * where it needs to, and calls RecordVoiceMessage; the prompter's hook then holds the closing box
 * open until enough sound has been recorded. Names are taken from the lowest free number up, and a
 * name counts as used while its file exists, so the tests steer the outcome by creating files and
 * registering alarms for them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/admin/voice_message.h"
#include "core/base/kuroba.h"
#include "core/media/media_control.h"
#include "platform/qt_media_backend.h"
#include "support/audio_probe.h"
#include "support/scripted_prompter.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

constexpr int kRate = SinkMonitor::kRate;
// Compared with the prompt's whole text in the hook; if the two differ, the hook does not wait and
// recordings come out too short.
const QString kEnd = QStringLiteral("OKを押すと録音を終わります");
// A tone at a quarter of full scale measures about 8000; silence measures 0.
constexpr double kHeard = 1000;
constexpr double kSilent = 100;

// Voice recording through the real media control from a test microphone, into which the test
// "speaks" a tone while the box "press OK to end" is open.
class VoiceRecording : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        m_microphone = std::make_unique<TestMicrophone>();
        if (!m_microphone->skipReason().isEmpty()) {
            GTEST_SKIP() << m_microphone->skipReason().toStdString();
        }
        k.ProgramDir = dir.path() + QStringLiteral("/");
        k.mci.use(mci);
        k.prompter.use(prompter);
        addAlarm(QStringLiteral("/opt/pellory/default.wav"), QStringLiteral("#defaultbeep"));
        // The user speaks until at least `m_speakMs` of the recording are there, then presses OK.
        prompter.whileShown = [this](const QString& text) {
            // Other prompts are answered without waiting. For the closing box, events are
            // processed until the control reports the wanted length; on a timeout the flag stays
            // false and recording ends anyway.
            if (text != kEnd) return;
            recordedWhileAsked = QTest::qWaitFor([this] { return mci.Length() >= m_speakMs; },
                                                 m_speakMs + kEventTimeoutMs);
        };
    }
    void TearDown() override {
        // A skipped test has no tone process; otherwise it is stopped here, while the microphone
        // it plays into still exists.
        if (m_voice) {
            m_voice->kill();
            m_voice->waitForFinished();
        }
    }
    // Starts the tone on the microphone; it sounds until the test ends.
    void speak(double frequency) {
        m_voice =
            PlayInto(m_microphone->speakerSink(), SinePcm16(frequency, 8000, kRate, 0.25), kRate);
        // Waiting here keeps leading silence out of the recording. A failure leaves only this
        // function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(WaitUntilSounding(m_microphone->speakerSink(), kEventTimeoutMs))
            << "the tone never sounded";
    }
    void addAlarm(const QString& sound, const QString& message = QStringLiteral("声")) {
        k.WorkAlarm = AlarmRecord{};
        // Gives each alarm its own time: the one from SetUp gets 100, the next 101.
        k.WorkAlarm.RingTime = 100 + k.AlarmCount();
        k.WorkAlarm.SoundFile = sound;
        k.WorkAlarm.Message = message;
        ASSERT_TRUE(AddAlarm(k));
    }
    void makeFile(const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void expectTone(const QString& path, double frequency, double otherFrequency) {
        PcmFormat format;
        std::vector<int16_t> samples;
        ASSERT_TRUE(ReadWave16(path, &format, &samples));
        const double seconds = static_cast<double>(samples.size()) / format.sampleRate;
        // Allows a tenth of a second less than asked for: with 1500 ms, more than 1.4 s must be
        // there.
        EXPECT_GT(seconds, m_speakMs / 1000.0 - 0.1);
        EXPECT_GT(Rms(samples), kHeard);
        EXPECT_GT(ToneLevel(samples, format.sampleRate, frequency), kHeard * 4);
        // A second frequency that was not spoken must be nearly absent, which tells the tone from
        // noise or from another recording.
        EXPECT_LT(ToneLevel(samples, format.sampleRate, otherFrequency), kSilent);
    }

    QTemporaryDir dir;
    MediaControl mci{std::make_unique<QtMediaBackend>()};
    ScriptedPrompter prompter;
    Kuroba k;
    bool recordedWhileAsked = false;
    int m_speakMs = 1500;

private:
    std::unique_ptr<TestMicrophone> m_microphone;
    std::unique_ptr<QProcess> m_voice;
};

TEST_F(VoiceRecording, TheFirstRecordingIsMsgv00HoldingWhatWasSpoken) {
    ASSERT_NO_FATAL_FAILURE(speak(660));
    DeleteOrphanVoiceFiles(k);
    const QString path = RecordVoiceMessage(k);
    EXPECT_EQ(path, k.ProgramDir + QStringLiteral("msgv00.wav"));
    EXPECT_TRUE(recordedWhileAsked);
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    expectTone(path, 660, 440);
}

TEST_F(VoiceRecording, OrphansGoAndTheirNameIsRecordedAgain) {
    // Shorter than the default, as this test records three times.
    m_speakMs = 400;
    ASSERT_NO_FATAL_FAILURE(speak(440));
    const QString first = RecordVoiceMessage(k);
    const QString second = RecordVoiceMessage(k);
    ASSERT_EQ(first, k.ProgramDir + QStringLiteral("msgv00.wav"));
    ASSERT_EQ(second, k.ProgramDir + QStringLiteral("msgv01.wav"));
    addAlarm(second);  // only the second was registered with an alarm

    DeleteOrphanVoiceFiles(k);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    // Deleting the orphan freed number 0, so it is used again before number 2.
    EXPECT_EQ(RecordVoiceMessage(k), first);
    expectTone(first, 440, 660);
    // The file still in use must keep its sound through both the clean-up and the new recording.
    expectTone(second, 440, 660);
}

TEST_F(VoiceRecording, AfterAHundredUsedFilesTheRecordingIsMsgv100) {
    m_speakMs = 600;
    for (int n = 0; n < 100; ++n) {
        const QString used = VoiceFilePath(k, n);
        // Both steps are needed: without the alarm the clean-up would delete the file and free its
        // name. The content need not be a wave file.
        makeFile(used, "in use");
        addAlarm(used);
    }
    ASSERT_NO_FATAL_FAILURE(speak(660));
    DeleteOrphanVoiceFiles(k);
    const QString path = RecordVoiceMessage(k);
    // Numbers 0 to 99 are taken, so the name grows to three digits.
    EXPECT_EQ(path, k.ProgramDir + QStringLiteral("msgv100.wav"));
    expectTone(path, 660, 440);
}

TEST_F(VoiceRecording, WithAllNamesUsedNothingIsRecorded) {
    for (int n = 0; n < kVoiceFileCount; ++n) {
        const QString used = VoiceFilePath(k, n);
        // The number in each file lets the last loop notice one that was overwritten or exchanged.
        makeFile(used, "in use " + QByteArray::number(n));
        addAlarm(used);
    }
    ASSERT_NO_FATAL_FAILURE(speak(660));
    DeleteOrphanVoiceFiles(k);
    EXPECT_EQ(RecordVoiceMessage(k), QString());
    // A single message means the user was told at once, without being asked to start or end a
    // recording.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith(
        QStringLiteral("音声メッセージのファイル名がすべて使われています")));
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    for (int n = 0; n < kVoiceFileCount; ++n) {
        QFile f(VoiceFilePath(k, n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "in use " + QByteArray::number(n));
    }
}

}  // namespace
