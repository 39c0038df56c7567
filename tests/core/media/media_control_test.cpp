/*
 * Drives MediaControl through its text commands and compares the calls that arrive at a scripted
 * backend with the mode and error the control reports. Open, Play, Record, Stop, Save and Close
 * act at once, while the end of a medium or a breakdown is acted upon in PollStatus. A medium that
 * breaks down is reopened once at its last known position; after that the failure handler runs and
 * the control closes. Close also clears the error and drops the handler, so each Open starts
 * afresh.
 */
#include "core/media/media_control.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "support/scripted_media_backend.h"
#include "support/wait_limits.h"

namespace {

// A series of commands with the backend calls it must cause and the state it must end in.
struct CommandCase {
    const char* name;
    const char* deviceType;
    // Together with the device type this decides what Open does: WaveAudio without a file opens a
    // recording, with a file a playback.
    bool fileExists;
    // Sets faults on the backend before the first command.
    std::function<void(ScriptedMediaBackend&)> script;
    std::vector<const char*> commands;
    std::vector<const char*> expectedCalls;  // "%f" stands for the file name
    // The plain MCI mode numbers: 524 not open, 525 stopped, 526 playing, 527 recording, 530 open.
    // As literals they pin the values of the control's constants.
    int mode;
    // The error left by the last command, 0 if it succeeded.
    int error;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

const auto kNoScript = [](ScriptedMediaBackend&) {};

class MediaControlCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MediaControlCommands, DriveTheBackendAndReport) {
    const CommandCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("medium.wav"));
    if (c.fileExists) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    ScriptedMci mci;
    c.script(*mci.backend);
    // Both properties are set before the commands, since Open works from them.
    mci.control.DeviceType = QString::fromUtf8(c.deviceType);
    mci.control.FileName = file;
    for (const char* command : c.commands) mci.control.Command(QString::fromUtf8(command));

    QStringList expected;
    // The temporary folder is known only at run time, so the table holds a placeholder for the
    // path.
    for (const char* call : c.expectedCalls)
        expected << QString::fromUtf8(call).replace(QStringLiteral("%f"), file);
    EXPECT_EQ(mci.backend->calls, expected);
    EXPECT_EQ(mci.control.Mode(), c.mode);
    EXPECT_EQ(mci.control.Error(), c.error);
    // Number and message go together: no error means an empty message, and any other starts with
    // its number, such as "MMSYSTEM263 ".
    if (c.error == 0) {
        EXPECT_TRUE(mci.control.ErrorMessage().isEmpty());
    } else {
        EXPECT_TRUE(
            mci.control.ErrorMessage().startsWith(QStringLiteral("MMSYSTEM%1 ").arg(c.error)))
            << mci.control.ErrorMessage().toStdString();
    }
}

// A refused command changes neither the mode nor the backend: Eject (261) and Save on a playback
// (274) leave the medium open, and Play with nothing open (263) makes no call. Commands ignore
// letter case and surrounding blanks. Record on a playback is refused with 274 unless the device
// type is WaveAudio; then the playback is closed and a recording opened in its place. A failed
// Play leaves the medium open at 530, and a failed Save leaves the recording stopped at 525, so in
// both cases a Close is still needed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MediaControlCommands,
    ::testing::Values(
        CommandCase{"CloseWithNothingOpen", "", true, kNoScript, {"Close", "CLOSE"}, {}, 524, 0},
        CommandCase{"OpenOnly", "", true, kNoScript, {"Open"}, {"openPlayback %f"}, 530, 0},
        CommandCase{"OpenPlay",
                    "",
                    true,
                    kNoScript,
                    {"Close", "Open", "Play"},
                    {"openPlayback %f", "play"},
                    526,
                    0},
        CommandCase{"AnyLetterCase",
                    "",
                    true,
                    kNoScript,
                    {"oPeN", " PLAY ", "stop"},
                    {"openPlayback %f", "play", "stop"},
                    525,
                    0},
        CommandCase{"StopCommandOfTheClock",
                    "",
                    true,
                    kNoScript,
                    {"Open", "Play", "CLOSE"},
                    {"openPlayback %f", "play", "close"},
                    524,
                    0},
        CommandCase{"SecondOpenClosesTheFirst",
                    "",
                    true,
                    kNoScript,
                    {"Open", "Play", "Open"},
                    {"openPlayback %f", "play", "close", "openPlayback %f"},
                    530,
                    0},
        CommandCase{"PlayTwiceStartsOnce",
                    "",
                    true,
                    kNoScript,
                    {"Open", "Play", "Play"},
                    {"openPlayback %f", "play"},
                    526,
                    0},
        CommandCase{"PlayWithNothingOpen", "", true, kNoScript, {"Play"}, {}, 524, 263},
        CommandCase{"UnknownCommand",
                    "",
                    true,
                    kNoScript,
                    {"Open", "Eject"},
                    {"openPlayback %f"},
                    530,
                    261},
        CommandCase{"PlayDeviceMissing",
                    "",
                    true,
                    [](ScriptedMediaBackend& b) { b.playFault = MediaFault::NoDevice; },
                    {"Open", "Play"},
                    {"openPlayback %f", "play"},
                    530,
                    262},
        CommandCase{
            "SaveAPlayback", "", true, kNoScript, {"Open", "Save"}, {"openPlayback %f"}, 530, 274},
        CommandCase{"RecordAPlayback",
                    "",
                    true,
                    kNoScript,
                    {"Open", "Record"},
                    {"openPlayback %f"},
                    530,
                    274},
        CommandCase{"RecordingSequence",
                    "WaveAudio",
                    false,
                    kNoScript,
                    {"Close", "Open", "Record", "Stop", "Save"},
                    {"openRecording", "record", "stop", "save %f"},
                    525,
                    0},
        CommandCase{"RecordingRecording",
                    "waveaudio",
                    false,
                    kNoScript,
                    {"Open", "Record"},
                    {"openRecording", "record"},
                    527,
                    0},
        CommandCase{"PlayARecording",
                    "WaveAudio",
                    false,
                    kNoScript,
                    {"Open", "Play"},
                    {"openRecording"},
                    530,
                    274},
        // A device type left over from a recording does not stop other files from playing.
        CommandCase{"WaveAudioOnAnExistingFilePlaysIt",
                    "WaveAudio",
                    true,
                    kNoScript,
                    {"Open", "Play"},
                    {"openPlayback %f", "play"},
                    526,
                    0},
        CommandCase{
            "RecordOverAnExistingWaveFile",
            "WaveAudio",
            true,
            kNoScript,
            {"Open", "Record", "Stop", "Save", "Close"},
            {"openPlayback %f", "close", "openRecording", "record", "stop", "save %f", "close"},
            524,
            0},
        CommandCase{"SaveFails",
                    "WaveAudio",
                    false,
                    [](ScriptedMediaBackend& b) { b.saveFault = MediaFault::WriteFailed; },
                    {"Open", "Record", "Stop", "Save"},
                    {"openRecording", "record", "stop", "save %f"},
                    525,
                    349}),
    [](const auto& test) { return std::string(test.param.name); });

// Opening a file that fails reports why, and the Play that follows reports the same reason, so
// that Open-then-Play tells a file without a device from any other failure.
struct OpenFaultCase {
    MediaFault fault;
    int error;
    // Whether the message carries number 257, which only a missing decoder does.
    bool noDevice;
};
// The error number is different in each case and serves as its name.
void PrintTo(const OpenFaultCase& c, std::ostream* os) {
    *os << c.error;
}

class MediaControlOpenFaults : public ::testing::TestWithParam<OpenFaultCase> {};

// The reason of a failed Open is kept through the Play that follows, and Close wipes it. The last
// Play therefore reports only that nothing is open.
TEST_P(MediaControlOpenFaults, OpenAndThePlayAfterItReportTheReason) {
    const OpenFaultCase& c = GetParam();
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/somewhere/file.xyz");
    mci.backend->openFaults[mci.control.FileName] = c.fault;
    mci.control.Command(QStringLiteral("Open"));
    EXPECT_EQ(mci.control.Error(), c.error);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    mci.control.Command(QStringLiteral("Play"));
    EXPECT_EQ(mci.control.Error(), c.error);
    EXPECT_EQ(mci.control.ErrorMessage().contains(QStringLiteral("MMSYSTEM257")), c.noDevice);
    // With nothing open, Play must be answered by the control itself and not passed on.
    EXPECT_FALSE(mci.backend->calls.contains(QStringLiteral("play")));
    mci.control.Command(QStringLiteral("Close"));
    EXPECT_EQ(mci.control.Error(), 0);
    mci.control.Command(QStringLiteral("Play"));
    EXPECT_EQ(mci.control.Error(), MediaControl::kErrNotOpen);
}

INSTANTIATE_TEST_SUITE_P(Faults, MediaControlOpenFaults,
                         ::testing::Values(OpenFaultCase{MediaFault::NoDecoder, 257, true},
                                           OpenFaultCase{MediaFault::NotFound, 275, false},
                                           OpenFaultCase{MediaFault::Unreadable, 348, false},
                                           OpenFaultCase{MediaFault::InvalidFile, 296, false}));

// A progress report given to a playing medium, and whether the next status update must close it.
struct StatusCase {
    const char* name;
    // In the order position, length, ended, failed.
    MediaProgress progress;
    bool closes;
};
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class MediaControlEndOfMedium : public ::testing::TestWithParam<StatusCase> {};

TEST_P(MediaControlEndOfMedium, StatusUpdateClosesAPlayedMedium) {
    const StatusCase& c = GetParam();
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/a.wav");
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
    mci.backend->state = c.progress;
    // The file cannot be opened again: a medium that broke down gets no second chance here.
    mci.backend->openFaults[QStringLiteral("/a.wav")] = MediaFault::Unreadable;
    QSignalSpy updates(&mci.control, &MediaControl::StatusUpdate);
    mci.control.PollStatus();
    // The signal is raised also in the update that closes the medium.
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(mci.control.Mode() == MediaControl::kModeNotOpen, c.closes);
    EXPECT_EQ(mci.backend->calls.contains(QStringLiteral("close")), c.closes);
    // A closed control raises no more status updates.
    mci.control.PollStatus();
    // The second poll counts only if the control is still open: 2 signals then, otherwise the 1
    // from before.
    EXPECT_EQ(updates.count(), c.closes ? 1 : 2);
}

// A medium counts as finished one unit before its length: of 1000, position 998 plays on and 999
// closes. A length of 0 means not yet known and must be left out of that rule, or 0 of 0 would
// close a medium that has just started. The ended flag closes it without any length.
INSTANTIATE_TEST_SUITE_P(
    Progress, MediaControlEndOfMedium,
    ::testing::Values(StatusCase{"AtTheStart", {0, 1000, false, false}, false},
                      StatusCase{"TwoBeforeTheEnd", {998, 1000, false, false}, false},
                      StatusCase{"OneBeforeTheEnd", {999, 1000, false, false}, true},
                      StatusCase{"AtTheEnd", {1000, 1000, false, false}, true},
                      StatusCase{"LengthNotYetKnown", {0, 0, false, false}, false},
                      StatusCase{"EndedWithoutALength", {0, 0, true, false}, true},
                      StatusCase{"BrokeDown", {10, 1000, false, true}, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Position equal to length is no end unless the medium is being played. One that was only opened
// stays open, and a recording is always at its own end, so the rule would cut it off at the first
// update.
TEST(MediaControl, EndOfMediumRuleLeavesRecordingsAndUnplayedMediaOpen) {
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/a.wav");
    mci.control.Command(QStringLiteral("Open"));
    mci.backend->state = MediaProgress{1000, 1000, false, false};
    mci.control.PollStatus();
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeOpen);

    QTemporaryDir dir;
    mci.control.Command(QStringLiteral("Close"));
    mci.control.DeviceType = QStringLiteral("WaveAudio");
    // No such file exists in the new folder, so Open prepares a recording.
    mci.control.FileName = dir.filePath(QStringLiteral("msgv00.wav"));
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Record"));
    mci.backend->state = MediaProgress{1500, 1500, false, false};
    mci.control.PollStatus();
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeRecording);
    EXPECT_EQ(mci.control.Position(), 1500);
    EXPECT_EQ(mci.control.Length(), 1500);
}

// Plays one medium to 400 ms, where it breaks down.
void PlayUntilItBreaksDown(ScriptedMci& mci, int& failures) {
    mci.control.FileName = QStringLiteral("/a.mp3");
    mci.control.Command(QStringLiteral("Open"));
    // Set between Open and Play, because the handler belongs to the open medium and goes with its
    // Close.
    mci.control.setPlaybackFailedHandler([&failures] { ++failures; });
    mci.control.Command(QStringLiteral("Play"));
    mci.backend->state.position = 400;
    // Lets the control note position 400, from which the replay has to start.
    mci.control.PollStatus();
    // Not polled here: the caller decides what else happens before the breakdown is found.
    mci.backend->state.failed = true;
}

// Three polls in all: the first replays, the second gives up and runs the handler, the third finds
// the control closed and does nothing.
TEST(MediaControl, LateFailureRunsTheHandlerOnceAndCloseForgetsIt) {
    ScriptedMci mci;
    int failures = 0;
    PlayUntilItBreaksDown(mci, failures);
    mci.control.PollStatus();  // played once more from where it stopped
    EXPECT_EQ(failures, 0);
    mci.backend->state.failed = true;
    mci.control.PollStatus();
    mci.control.PollStatus();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);

    // A handler set for one medium does not outlive its Close.
    mci.control.Command(QStringLiteral("Open"));
    mci.control.setPlaybackFailedHandler([&failures] { ++failures; });
    mci.control.Command(QStringLiteral("Close"));
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
    // Both breakdowns are needed to get past the replay, to the point where a handler would run.
    for (int i = 0; i < 2; ++i) {
        mci.backend->state.failed = true;
        mci.control.PollStatus();
    }
    // Still the one run from the first medium, although this one was given up as well.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
}

// What a single status update does after a breakdown, depending on how the second attempt goes.
struct LateFailureCase {
    const char* name;
    // Runs when the medium has broken down, before the status update that finds out.
    std::function<void(ScriptedMediaBackend&)> atFailure;
    QStringList expectedCalls;  // from the breakdown on
    int failures;               // runs of the handler
    int mode;
};
void PrintTo(const LateFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class MediaControlLateFailure : public ::testing::TestWithParam<LateFailureCase> {};

TEST_P(MediaControlLateFailure, ReopensOnceFromWhereItStoppedBeforeGivingUp) {
    const LateFailureCase& c = GetParam();
    ScriptedMci mci;
    int failures = 0;
    PlayUntilItBreaksDown(mci, failures);
    // Comes after the good first start, so that a fault set here can hit only the second attempt.
    c.atFailure(*mci.backend);
    // Leaves only the calls of the recovery to compare.
    mci.backend->calls.clear();
    mci.control.PollStatus();
    EXPECT_EQ(mci.backend->calls, c.expectedCalls);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(mci.control.Mode(), c.mode);
    // Also 0 when the second attempt failed: giving up ends in a close, and the handler is the
    // only report of it.
    EXPECT_EQ(mci.control.Error(), 0);
}

// The broken medium is closed before it is opened again, and the seek goes before the play so that
// nothing is heard twice. The position is 400 even when the backend has fallen back to 0. If the
// open fails, neither seek nor play is tried; if the play fails, the reopened medium is closed. In
// both cases the handler runs within the same update, without waiting for another one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaControlLateFailure,
    ::testing::Values(
        LateFailureCase{"PlaysOnFromItsPosition",
                        [](ScriptedMediaBackend&) {},
                        {QStringLiteral("close"), QStringLiteral("openPlayback /a.mp3"),
                         QStringLiteral("seek 400"), QStringLiteral("play")},
                        0,
                        MediaControl::kModePlaying},
        // A failed pipeline may report no position any more: the last one seen counts.
        LateFailureCase{"PositionLostWithTheFailure",
                        [](ScriptedMediaBackend& b) { b.state.position = 0; },
                        {QStringLiteral("close"), QStringLiteral("openPlayback /a.mp3"),
                         QStringLiteral("seek 400"), QStringLiteral("play")},
                        0,
                        MediaControl::kModePlaying},
        LateFailureCase{"CannotBeOpenedAgain",
                        [](ScriptedMediaBackend& b) {
                            // The path could be opened the first time; the fault is added only for
                            // the reopening.
                            b.openFaults[QStringLiteral("/a.mp3")] = MediaFault::Unreadable;
                        },
                        {QStringLiteral("close"), QStringLiteral("openPlayback /a.mp3"),
                         QStringLiteral("close")},
                        1,
                        MediaControl::kModeNotOpen},
        LateFailureCase{
            "CannotBePlayedAgain",
            [](ScriptedMediaBackend& b) { b.playFault = MediaFault::NoDevice; },
            {QStringLiteral("close"), QStringLiteral("openPlayback /a.mp3"),
             QStringLiteral("seek 400"), QStringLiteral("play"), QStringLiteral("close")},
            1,
            MediaControl::kModeNotOpen}),
    [](const auto& test) { return std::string(test.param.name); });

// Keeps a medium that always fails from being restarted without end, while one that is opened anew
// is given its replay again.
TEST(MediaControl, TheSecondChanceComesWithEachOpenNotWithEachPlay) {
    ScriptedMci mci;
    int failures = 0;
    PlayUntilItBreaksDown(mci, failures);
    // Uses up the one replay of this Open.
    mci.control.PollStatus();
    // Stopping and playing the same medium again gives it no new chance.
    mci.control.Command(QStringLiteral("Stop"));
    mci.control.Command(QStringLiteral("Play"));
    mci.backend->state.failed = true;
    // One poll is enough to give up this time.
    mci.control.PollStatus();
    EXPECT_EQ(failures, 1);

    // A medium opened afresh gets one again.
    failures = 0;
    // Opens the file again and sets the handler again, since giving up closed the control and
    // dropped it.
    PlayUntilItBreaksDown(mci, failures);
    mci.control.PollStatus();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
}

// The medium has ended, so the control wants to close it in the same update in which the slot
// already did. The backend must see a single close.
TEST(MediaControl, ASlotThatClosesDuringTheStatusUpdateIsHarmless) {
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/a.wav");
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
    mci.backend->state = MediaProgress{1000, 1000, true, false};
    // Sender and receiver live in one thread, so the slot runs inside PollStatus and not after it.
    QObject::connect(&mci.control, &MediaControl::StatusUpdate, &mci.control,
                     [&mci] { mci.control.Command(QStringLiteral("Close")); });
    mci.control.PollStatus();
    EXPECT_EQ(mci.backend->calls.count(QStringLiteral("close")), 1);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
}

// Mode shows the end as soon as the backend reports it, without waiting for a status update. A
// Play then reaches the backend again, whereas a Play during playback is ignored.
TEST(MediaControl, PlayedToTheEndReportsStoppedAndPlaysAgain) {
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/a.wav");
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
    mci.backend->state.ended = true;
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeStopped);
    mci.control.Command(QStringLiteral("Play"));
    EXPECT_EQ(mci.backend->calls.count(QStringLiteral("play")), 2);
}

// Nobody calls PollStatus here: the signal has to come from the control itself while the event
// loop runs. Opening is enough, no Play is needed, and the wait returns at the first signal.
TEST(MediaControl, StatusUpdatesArePeriodicWhileOpen) {
    ScriptedMci mci;
    mci.control.FileName = QStringLiteral("/a.wav");
    mci.control.Command(QStringLiteral("Open"));
    QSignalSpy updates(&mci.control, &MediaControl::StatusUpdate);
    EXPECT_TRUE(updates.wait(kEventTimeoutMs));
}

}  // namespace
