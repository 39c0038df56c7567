/*
 * Checks how voice messages are named, recorded and cleaned up, with real files in a temporary
 * directory and a scripted device and prompter in place of hardware and message boxes. Alarms in
 * the table decide which voice files are in use: DeleteOrphanVoiceFiles removes those no alarm
 * names, and RecordVoiceMessage then takes the lowest number still free. Most recording tests run
 * the clean-up first, because it frees the numbers of orphans. Recording and alarm playback share
 * one media control, so several tests check the state in which each leaves it.
 */
#include "core/admin/voice_message.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "core/base/kuroba.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"

namespace {

// The prompts are compared word for word, and the second one also tells the whileShown hooks that
// recording is under way.
const QString kStart = QStringLiteral("ただ今から録音します");
const QString kEnd = QStringLiteral("OKを押すと録音を終わります");

// A program directory with voice files, a scripted media control and message boxes.
struct VoiceEnv {
    QTemporaryDir dir;
    ScriptedMci mci;
    ScriptedPrompter prompter;
    // Declared last and so destroyed first, while the control and the prompter handed to it still
    // exist.
    Kuroba k;

    VoiceEnv() {
        // The closing slash is needed because the tests append file names directly to this path.
        k.ProgramDir = dir.path() + QStringLiteral("/");
        k.mci.use(mci.control);
        k.prompter.use(prompter);
        // The default alarm takes index 0, which a later test relies on to change its sound. Its
        // path lies outside the temporary directory, so it keeps none of the voice files in use.
        addAlarm(QStringLiteral("/opt/pellory/default.wav"), QStringLiteral("#defaultbeep"));
    }
    QString voice(int n) const { return VoiceFilePath(k, n); }
    void makeVoiceFile(int n, const QByteArray& content = "recorded") const {
        QFile f(voice(n));
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void addAlarm(const QString& sound, const QString& message = QStringLiteral("声")) {
        k.WorkAlarm = AlarmRecord{};
        // Ring times rise in the order of adding: the first alarm gets 100, the next 101.
        k.WorkAlarm.RingTime = 100 + k.AlarmCount();
        k.WorkAlarm.SoundFile = sound;
        k.WorkAlarm.Message = message;
        ASSERT_TRUE(AddAlarm(k));
    }
    // Looks only for finished voice names from 0 up to kVoiceFileCount, so other files in the
    // directory do not show up in the result.
    std::set<int> voiceFilesOnDisk() const {
        std::set<int> numbers;
        for (int n = 0; n < kVoiceFileCount; ++n) {
            if (QFile::exists(voice(n))) numbers.insert(n);
        }
        return numbers;
    }
};

TEST(VoiceMessage, FileNamesHaveAtLeastTwoDigits) {
    VoiceEnv env;
    const struct {
        // Two digits are a minimum, not a fixed width: 7 is padded to 07, while 127 keeps its
        // three digits.
        int number;
        const char* name;
    } cases[] = {{0, "msgv00.wav"}, {7, "msgv07.wav"}, {42, "msgv42.wav"}, {127, "msgv127.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VoiceFilePath(env.k, c.number), env.k.ProgramDir + QString::fromUtf8(c.name));
    }
}

// Names are compared exactly, so msgv03.wav goes even though an alarm names MSGV03.WAV. An alarm
// whose file is missing, as with number 9, does no harm and brings no file into being.
TEST(VoiceMessage, OrphanDeletionKeepsOnlyFilesThatAnAlarmNamesExactly) {
    const struct {
        const char* name;
        std::set<int> files;
        std::vector<int> used;  // voice files named by an alarm
        bool usedByDefault;     // msgv05.wav is the default alarm's sound
        bool otherCase;         // an alarm names msgv03.wav in upper case
        std::set<int> kept;
    } cases[] = {
        {"no files", {}, {}, false, false, {}},
        {"one of two used", {0, 1}, {1}, false, false, {1}},
        {"used by the default alarm", {4, 5}, {}, true, false, {5}},
        {"named in another case", {3}, {}, false, true, {}},
        {"used but missing", {2}, {2, 9}, false, false, {2}},
        {"all used", {0, 64, 127}, {0, 64, 127}, false, false, {0, 64, 127}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceEnv env;
        for (int n : c.files) env.makeVoiceFile(n);
        for (int n : c.used) env.addAlarm(env.voice(n));
        if (c.usedByDefault) env.k.Alarms[0].SoundFile = env.voice(5);
        if (c.otherCase) env.addAlarm(env.k.ProgramDir + QStringLiteral("MSGV03.WAV"));
        // A sound that does not have a voice file's name must survive, though no alarm names it.
        const QString other = env.k.ProgramDir + QStringLiteral("notes.wav");
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(other).open(QIODevice::WriteOnly);

        DeleteOrphanVoiceFiles(env.k);
        EXPECT_EQ(env.voiceFilesOnDisk(), c.kept);
        EXPECT_TRUE(QFile::exists(other));
    }
}

TEST(VoiceMessage, OrphanDeletionStopsTheSoundThatPlays) {
    VoiceEnv env;
    MediaControl& mci = env.mci.control;
    mci.FileName = env.k.ProgramDir + QStringLiteral("alarm.wav");
    mci.Command(QStringLiteral("Open"));
    mci.Command(QStringLiteral("Play"));
    // Makes sure something is playing first, or the checks after the clean-up would prove nothing.
    ASSERT_EQ(mci.Mode(), MediaControl::kModePlaying);

    DeleteOrphanVoiceFiles(env.k);
    EXPECT_EQ(mci.Mode(), MediaControl::kModeNotOpen);
    EXPECT_FALSE(env.mci.backend->playing);
}

// A number is free only if neither a file nor an alarm holds it. With files {1} and alarms naming
// {0, 1}, number 0 is passed over although its file has gone, since the old alarm would otherwise
// play the new message; the result is 2.
TEST(VoiceMessage, ARecordingGoesToTheFirstFreeName) {
    const struct {
        const char* name;
        int inUse;  // msgv00 .. this number less one exist and are named by alarms
        std::set<int> files;
        std::vector<int> used;
        int expected;
    } cases[] = {
        {"no voice files yet", 0, {}, {}, 0},
        {"an orphan left behind", 0, {0, 1}, {1}, 0},
        {"a hundred in use", 100, {}, {}, 100},
        {"a used name whose file has gone", 0, {1}, {0, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceEnv env;
        for (int n = 0; n < c.inUse; ++n) {
            env.makeVoiceFile(n);
            env.addAlarm(env.voice(n));
        }
        for (int n : c.files) env.makeVoiceFile(n);
        for (int n : c.used) env.addAlarm(env.voice(n));
        bool recordingWhileAsked = false;
        // Samples the device while the end prompt is still up, which shows that recording runs
        // until the user answers it.
        env.prompter.whileShown = [&](const QString& text) {
            if (text == kEnd) recordingWhileAsked = env.mci.backend->recording;
        };

        // With files {0, 1} and only 1 named, this deletes msgv00.wav, so the recording gets
        // number 0 and not 2.
        DeleteOrphanVoiceFiles(env.k);
        const QString path = RecordVoiceMessage(env.k);
        EXPECT_EQ(path, env.voice(c.expected));
        EXPECT_EQ(env.prompter.shown, (QStringList{kStart, kEnd}));
        EXPECT_TRUE(recordingWhileAsked);
        // The order matters: the recording is stopped before it is saved, and saved before the
        // device is closed.
        EXPECT_EQ(env.mci.backend->calls,
                  (QStringList{QStringLiteral("openRecording"), QStringLiteral("record"),
                               QStringLiteral("stop"), QStringLiteral("save ") + path,
                               QStringLiteral("close")}));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // A WAV file begins with these four bytes, so real sound data was written and not just an
        // empty file.
        EXPECT_TRUE(written.read(4) == "RIFF");
        EXPECT_EQ(env.k.mci->Mode(), MediaControl::kModeNotOpen);
    }
}

TEST(VoiceMessage, CancelRecordsNothing) {
    VoiceEnv env;
    env.makeVoiceFile(0);
    // Answers the start prompt with a refusal, so the end prompt is never shown and the device is
    // not touched.
    env.prompter.okAnswers = {false};
    DeleteOrphanVoiceFiles(env.k);
    EXPECT_EQ(RecordVoiceMessage(env.k), QString());
    EXPECT_EQ(env.prompter.shown, QStringList{kStart});
    EXPECT_TRUE(env.mci.backend->calls.isEmpty());
    EXPECT_TRUE(env.voiceFilesOnDisk().empty());  // the orphan went all the same
}

TEST(VoiceMessage, WithAllNamesInUseNothingIsRecordedOrOverwritten) {
    VoiceEnv env;
    for (int n = 0; n < kVoiceFileCount; ++n) {
        // Each file gets its own content, so the loop at the end would notice any one of them
        // being overwritten.
        env.makeVoiceFile(n, "voice " + QByteArray::number(n));
        env.addAlarm(env.voice(n));
    }
    DeleteOrphanVoiceFiles(env.k);
    EXPECT_EQ(RecordVoiceMessage(env.k), QString());
    // The single message is the refusal itself: the user is not asked to start speaking when there
    // is no name to save under.
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].startsWith(
        QStringLiteral("音声メッセージのファイル名がすべて使われています")));
    EXPECT_TRUE(env.mci.backend->calls.isEmpty());
    for (int n = 0; n < kVoiceFileCount; ++n) {
        QFile f(env.voice(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "voice " + QByteArray::number(n));
    }
}

TEST(VoiceMessage, ADeviceFailureIsToldAndGivesNoPath) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(ScriptedMediaBackend&);
        const char* reason;  // the start of the device's error message shown to the user
    } cases[] = {
        {"no input to record from",
         [](ScriptedMediaBackend& b) { b.recordFault = MediaFault::NoDevice; }, "MMSYSTEM262"},
        {"the file cannot be written",
         [](ScriptedMediaBackend& b) { b.saveFault = MediaFault::WriteFailed; }, "MMSYSTEM349"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceEnv env;
        c.spoil(*env.mci.backend);
        EXPECT_EQ(RecordVoiceMessage(env.k), QString());
        // Expects at least one message before the error, and keeps last() from being called on an
        // empty list.
        ASSERT_GE(env.prompter.shown.size(), 2);
        const QString told = env.prompter.shown.last();
        EXPECT_TRUE(told.startsWith(QStringLiteral("録音できませんでした。")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.reason))) << told.toStdString();
        // Also holds when saving is what failed: no file is left under the name the recording
        // would have had.
        EXPECT_FALSE(QFile::exists(env.voice(0)));
        EXPECT_EQ(env.k.mci->Mode(), MediaControl::kModeNotOpen);
    }
}

TEST(VoiceMessage, ARecordingCutOffByAnAlarmSoundIsToldAndGivesNoPath) {
    VoiceEnv env;
    QFile(env.k.ProgramDir + QStringLiteral("alarm.wav")).open(QIODevice::WriteOnly);
    // The hook runs inside RecordVoiceMessage, so the shared control is closed and reopened on
    // another file before the recording can be saved. The recording is then lost, and must be
    // reported like any other failure.
    env.prompter.whileShown = [&](const QString& text) {
        // Lets the start prompt pass, since nothing is being recorded yet at that point.
        if (text != kEnd) return;
        // The alarm check plays a sound while the user speaks.
        env.k.mci->Command(QStringLiteral("Close"));
        env.k.mci->FileName = env.k.ProgramDir + QStringLiteral("alarm.wav");
        env.k.mci->Command(QStringLiteral("Open"));
    };
    EXPECT_EQ(RecordVoiceMessage(env.k), QString());
    EXPECT_TRUE(env.prompter.shown.last().startsWith(QStringLiteral("録音できませんでした。")));
    EXPECT_FALSE(QFile::exists(env.voice(0)));
}

// A recording must leave nothing behind in the shared control that would turn the next Open into
// another recording. The file does not exist, and even so the device must be asked for playback.
TEST(VoiceMessage, PlaybackAfterARecordingDoesNotOpenAnotherRecording) {
    VoiceEnv env;
    ASSERT_EQ(RecordVoiceMessage(env.k), env.voice(0));
    // Drops the calls made by the recording, so that the comparison below sees only those of the
    // Open.
    env.mci.backend->calls.clear();
    const QString missing = env.k.ProgramDir + QStringLiteral("gone.wav");
    env.k.mci->FileName = missing;
    env.k.mci->Command(QStringLiteral("Open"));
    EXPECT_EQ(env.mci.backend->calls, QStringList{QStringLiteral("openPlayback ") + missing});
}

// A recording cut off by a crash leaves its temporary file; the next clean-up removes it
// whether or not the finished file it stood for is used.
TEST(VoiceMessage, OrphanDeletionRemovesTheTemporaryFilesOfUnfinishedRecordings) {
    VoiceEnv env;
    env.makeVoiceFile(0);
    env.addAlarm(env.voice(0));
    // Number 0 has a finished file that an alarm names, number 7 has neither; both temporary files
    // must go.
    for (const int n : {0, 7}) {
        QFile f(env.voice(n) + QStringLiteral(".recording"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DeleteOrphanVoiceFiles(env.k);
    EXPECT_FALSE(QFile::exists(env.voice(0) + QStringLiteral(".recording")));
    EXPECT_FALSE(QFile::exists(env.voice(7) + QStringLiteral(".recording")));
    EXPECT_EQ(env.voiceFilesOnDisk(), std::set<int>{0});
}

}  // namespace
