/*
 * Drives PlayAlarmSound and ShowAlarmMessage against fakes that record what reaches them. A sound
 * test scripts faults into the media backend, plays a file, then reads the backend's call list,
 * the speaker's beep count and the documents handed to the shell. Failures after playback has
 * begun are raised by setting the backend's failed flag and calling PollStatus, since the control
 * learns of them only there. The message tests look at the fake host twice: from inside the
 * message callback, while the window is up, and again after the call returns.
 */
#include "core/engine/sound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/base/directory_of.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "support/fake_host.h"
#include "support/faked_kuroba.h"
#include "support/platform_fakes.h"
#include "support/scoped_env.h"
#include "support/scripted_media_backend.h"

namespace {

// The fakes come from FakedKuroba and are inherited protected, so that test bodies, which are
// subclasses of the fixture, can use k, mci, beeper and shell directly. GoogleTest builds a new
// fixture for each test, so counts and call lists do not carry over from one test to the next;
// loops inside one test must reset them.
class PlayAlarmSoundTest : public ::testing::Test, protected FakedKuroba {
protected:
    // Returns the full path of a new file in the test's own folder. The open is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString makeFile(const char* name, const QByteArray& content, bool executable = false) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The execute bit is added to the permissions the file already has, so it stays readable.
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Fills the shared WorkAlarm record and lets AddAlarm enter it in the table. The record is
    // reset first, so nothing of an earlier call is carried along. A failing ASSERT here leaves
    // only this helper, not the calling test.
    void addAlarm(const QString& sound) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.SoundFile = sound;
        ASSERT_TRUE(AddAlarm(k));
    }

    // Removes the files of makeFile when the fixture is destroyed.
    QTemporaryDir dir;
};

// One failing playback and what must follow it. The open fault hits the file's own path, the play
// fault hits the play after a good open, and MediaFault::None lets that step succeed.
struct FallbackCase {
    const char* name;
    MediaFault openFault;
    MediaFault playFault;
    int beepOnce;
    bool program;  // the file is a shell script
    // Written as a number in the table, so that the count itself is pinned; the tests further down
    // compare with kFallbackBeeps.
    int beeps;
    bool shellOpens;
};
// GoogleTest finds this by argument type and prints the case's name on failure instead of its raw
// bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class PlayAlarmSoundFallback : public PlayAlarmSoundTest,
                               public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(PlayAlarmSoundFallback, FailedPlaybackFallsBackToTheShellOrTheSpeaker) {
    const FallbackCase& c = GetParam();
    QString file = c.program ? makeFile("alarm.sh", "#!/bin/sh\necho hi\n", true)
                             : makeFile("notes.txt", "remember the milk\n");
    // Faults of opening are kept per path, the fault of playing for the backend as a whole.
    mci.backend->openFaults[file] = c.openFault;
    mci.backend->playFault = c.playFault;
    k.settings.BeepOnce = c.beepOnce;

    PlayAlarmSound(k, file);

    EXPECT_EQ(beeper.beeps, c.beeps);
    if (c.shellOpens) {
        EXPECT_EQ(shell.opened, QStringList{file});
        // The shell also gets the document's folder, with its closing slash.
        EXPECT_EQ(shell.folders, QStringList{DirectoryOf(file)});
        EXPECT_TRUE(shell.folders.front().endsWith(QLatin1Char('/')));
    } else {
        EXPECT_TRUE(shell.opened.isEmpty());
    }
    // Holds for a failed play too: in NoOutputDevice the open succeeded, so the medium has to be
    // closed again before the beeps.
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
}

// Only a missing decoder for a file that is no program leads to the shell. notes.txt with
// NoDecoder is opened there without a beep, while alarm.sh with the same fault gives 51 beeps, as
// do NotFound, Unreadable and a missing output device. BeepOnce = 1 cuts the 51 to a single beep.
// The lambda turns the names into parts of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayAlarmSoundFallback,
    ::testing::Values(
        FallbackCase{"NoDeviceForTheType", MediaFault::NoDecoder, MediaFault::None, 0, false, 0,
                     true},
        FallbackCase{"MissingFile", MediaFault::NotFound, MediaFault::None, 0, false, 51, false},
        FallbackCase{"MissingFileBeepOnce", MediaFault::NotFound, MediaFault::None, 1, false, 1,
                     false},
        FallbackCase{"Unreadable", MediaFault::Unreadable, MediaFault::None, 0, false, 51, false},
        FallbackCase{"BrokenFileBeepOnce", MediaFault::InvalidFile, MediaFault::None, 1, false, 1,
                     false},
        FallbackCase{"NoOutputDevice", MediaFault::None, MediaFault::NoDevice, 0, false, 51, false},
        // A program is never handed to the shell, even when no device plays it.
        FallbackCase{"ProgramIsNotStarted", MediaFault::NoDecoder, MediaFault::None, 0, true, 51,
                     false}),
    [](const auto& test) { return std::string(test.param.name); });

// The file need not exist, because the scripted backend opens any path that has no fault.
TEST_F(PlayAlarmSoundTest, PlaysAndLeavesTheMediumPlaying) {
    QString file = QStringLiteral("/sounds/bell.wav");
    PlayAlarmSound(k, file);
    // The whole list is compared, so it also shows that the backend is sent no close when nothing
    // was open before.
    EXPECT_EQ(mci.backend->calls, (QStringList{QStringLiteral("openPlayback /sounds/bell.wav"),
                                               QStringLiteral("play")}));
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
    EXPECT_EQ(beeper.beeps, 0);
    EXPECT_TRUE(shell.opened.isEmpty());
}

// An empty name is an in-out argument: the sound that was chosen is written back to the caller's
// variable. Two alarms are in the table so that taking the first one would be noticed.
TEST_F(PlayAlarmSoundTest, EmptyFilePlaysTheDefaultAlarmsSound) {
    addAlarm(QStringLiteral("/sounds/first.wav"));
    addAlarm(QStringLiteral("/program/default.wav"));
    QString file;
    PlayAlarmSound(k, file);
    EXPECT_EQ(file, QStringLiteral("/program/default.wav"));
    EXPECT_EQ(mci.backend->calls, (QStringList{QStringLiteral("openPlayback /program/default.wav"),
                                               QStringLiteral("play")}));
}

// With no alarm to take a sound from, the name stays empty, the open fails and the speaker takes
// over.
TEST_F(PlayAlarmSoundTest, EmptyFileWithAnEmptyTableBeeps) {
    mci.backend->openFaults[QString()] = MediaFault::NotFound;
    QString file;
    PlayAlarmSound(k, file);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(beeper.beeps, kFallbackBeeps);
}

// The control holds one medium at a time, so the second call has to close the first before it
// opens its own file.
TEST_F(PlayAlarmSoundTest, SecondSoundClosesTheFirst) {
    QString first = QStringLiteral("/sounds/a.wav");
    QString second = QStringLiteral("/sounds/b.mid");
    PlayAlarmSound(k, first);
    PlayAlarmSound(k, second);
    EXPECT_EQ(mci.backend->calls,
              (QStringList{QStringLiteral("openPlayback /sounds/a.wav"), QStringLiteral("play"),
                           QStringLiteral("close"), QStringLiteral("openPlayback /sounds/b.mid"),
                           QStringLiteral("play")}));
    EXPECT_EQ(mci.control.FileName, second);
}

// Each pass breaks the medium down twice, because the first breakdown is answered by a replay and
// only the second by beeps. With BeepOnce 0 that ends in kFallbackBeeps, with 1 in one beep.
TEST_F(PlayAlarmSoundTest, LateDecoderFailureBeepsByTheSameRuleAsAFailedPlay) {
    for (const auto& [beepOnce, beeps] : {std::pair{0, kFallbackBeeps}, std::pair{1, 1}}) {
        k.settings.BeepOnce = beepOnce;
        // Both passes share one fixture, so the count of the first pass has to go.
        beeper.beeps = 0;
        QString file = QStringLiteral("/sounds/odd.mp3");
        PlayAlarmSound(k, file);
        EXPECT_EQ(beeper.beeps, 0);  // nothing is known to be wrong yet
        // Setting the flag alone changes nothing for the control; the poll after it makes the
        // discovery.
        mci.backend->state.failed = true;
        mci.control.PollStatus();
        // The first breakdown plays the medium once more, without a beep.
        EXPECT_EQ(beeper.beeps, 0) << "BeepOnce " << beepOnce;
        EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
        // The replay must break down by itself, so the flag is raised again.
        mci.backend->state.failed = true;
        mci.control.PollStatus();
        EXPECT_EQ(beeper.beeps, beeps) << "BeepOnce " << beepOnce;
        EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
        // A decoder that gives up late is no reason to open the file in the shell, unlike a
        // missing decoder at the open.
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

// Beeps go on after PlayAlarmSound has returned, and closing the control is what cuts them short,
// even though the file never opened and there is no medium to close.
TEST_F(PlayAlarmSoundTest, TheNextCloseSilencesTheBeepsButNotBefore) {
    QString missing = QStringLiteral("/sounds/gone.wav");
    mci.backend->openFaults[missing] = MediaFault::NotFound;
    PlayAlarmSound(k, missing);
    // Without beeps sounding, the stop counts below would mean nothing, so the test ends here if
    // there are none.
    ASSERT_EQ(beeper.beeps, kFallbackBeeps);
    // The failed Play's own Close came before the beeps: they are still sounding.
    EXPECT_EQ(beeper.stops, 0);
    mci.control.Command(QStringLiteral("CLOSE"));  // the stop command of the clock window
    EXPECT_EQ(beeper.stops, 1);
    mci.control.Command(QStringLiteral("Close"));
    EXPECT_EQ(beeper.stops, 1);  // once silenced, a later Close has nothing to stop
}

TEST_F(PlayAlarmSoundTest, TheNextAlarmsSoundSilencesTheBeepsOfTheLastOne) {
    QString missing = QStringLiteral("/sounds/gone.wav");
    mci.backend->openFaults[missing] = MediaFault::NotFound;
    PlayAlarmSound(k, missing);
    QString next = QStringLiteral("/sounds/bell.wav");
    PlayAlarmSound(k, next);
    // The one stop comes from the close that the second PlayAlarmSound makes before it opens the
    // bell.
    EXPECT_EQ(beeper.stops, 1);
    EXPECT_EQ(beeper.beeps, kFallbackBeeps);  // the bell plays: no beeps of its own
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);

    // Beeps after a late failure (a medium that broke down twice) are silenced the same way.
    for (int i = 0; i < 2; ++i) {
        // The first pass uses up the replay, the second makes the control give up and beep.
        mci.backend->state.failed = true;
        mci.control.PollStatus();
    }
    // The count was not reset, so it holds the beeps of the missing file and those of the broken
    // bell.
    EXPECT_EQ(beeper.beeps, 2 * kFallbackBeeps);
    PlayAlarmSound(k, next);
    EXPECT_EQ(beeper.stops, 2);
}

// The warnings the code under test writes, while it lives.
class CapturedWarnings {
public:
    CapturedWarnings() {
        // The list is static and would otherwise still hold the lines of the previous instance.
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Messages of other types are swallowed while this handler is installed.
                if (type == QtWarningMsg) s_lines << text;
            });
    }
    // Puts back the handler that was active before, so later tests log as usual.
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    // Static because Qt takes a plain function pointer: the lambda can capture nothing, not even
    // this.
    static inline QStringList s_lines;

private:
    QtMessageHandler m_previous;
};

// The same kind of warning must come whether the file fails at its open (the .mid) or only after
// playback began (the .mp3), and the beeps must follow as in any other failure.
TEST_F(PlayAlarmSoundTest, AMidiOrMp3ThatCannotPlayNamesTheMissingPartAndFallsBackAsEver) {
    // No GStreamer plug-in at all on this "system".
    QTemporaryDir noPlugins;
    // An empty folder as GStreamer's system plug-in path hides whatever the test machine has
    // installed.
    ScopedEnv plugins("GST_PLUGIN_SYSTEM_PATH_1_0", noPlugins.path());
    const struct {
        const char* name;
        bool late;  // the decoder gives up after playback began
        const char* package;
    } cases[] = {
        {"鐘.mid", false, "gstreamer1.0-plugins-bad"},
        {"鐘.mp3", true, "gstreamer1.0-plugins-good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedWarnings warnings;
        beeper.beeps = 0;
        // Both files hold the same four bytes, yet different packages are expected, so the package
        // follows from the file's name and not its content.
        QString file = makeFile(c.name, "MThd");
        // The backend outlives the pass, so the faults and the failed flag of the previous case
        // are cleared.
        mci.backend->openFaults.clear();
        mci.backend->state.failed = false;
        if (!c.late) mci.backend->openFaults[file] = MediaFault::InvalidFile;
        PlayAlarmSound(k, file);
        if (c.late) {
            // The medium played again from where it stopped breaks down too.
            for (int i = 0; i < 2; ++i) {
                mci.backend->state.failed = true;
                mci.control.PollStatus();
            }
        }
        EXPECT_EQ(beeper.beeps, kFallbackBeeps);
        // Exactly one line: the first late breakdown, which is replayed, must not warn as well.
        // ASSERT guards the index 0 used below.
        ASSERT_EQ(CapturedWarnings::s_lines.size(), 1)
            << CapturedWarnings::s_lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(CapturedWarnings::s_lines[0].contains(QString::fromUtf8(c.package)))
            << CapturedWarnings::s_lines[0].toStdString();
        // The message names the file without its folder, and the name's non-ASCII character must
        // survive.
        EXPECT_TRUE(CapturedWarnings::s_lines[0].startsWith(
            QStringLiteral("「") + QString::fromUtf8(c.name) + QStringLiteral("」を鳴らせません")));
    }
    // A wave file needs none of them: its failure names nothing.
    CapturedWarnings warnings;
    QString wave = makeFile("a.wav", "RIFF");
    mci.backend->openFaults[wave] = MediaFault::InvalidFile;
    PlayAlarmSound(k, wave);
    EXPECT_TRUE(CapturedWarnings::s_lines.isEmpty());
}

// Replaces one service after another by its quiet form and plays the same file each time. A quiet
// shell still counts as having taken the document, so no beep follows; a quiet media control leads
// to the speaker; a quiet speaker ends the chain.
TEST_F(PlayAlarmSoundTest, QuietServicesAreHarmless) {
    QString file = makeFile("notes.txt", "text");
    mci.backend->openFaults[file] = MediaFault::NoDecoder;
    k.shell.useQuiet();
    PlayAlarmSound(k, file);  // the quiet shell opens the document nowhere
    EXPECT_EQ(beeper.beeps, 0);
    EXPECT_EQ(mci.backend->calls, QStringList{QStringLiteral("openPlayback ") + file});

    k.mci.useQuiet();
    k.settings.BeepOnce = 1;
    PlayAlarmSound(k, file);  // a media control without a device: the speaker instead
    EXPECT_EQ(beeper.beeps, 1);

    k.beeper.useQuiet();
    PlayAlarmSound(k, file);
    // Still the beep of the step before: the fake speaker is no longer connected.
    EXPECT_EQ(beeper.beeps, 1);
}

struct MessageCase {
    const char* name;
    bool minimized;
    bool timesOut;
};
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowAlarmMessageTest : public ::testing::TestWithParam<MessageCase> {};

// The clock's timer must stand still and its window be restored and not top-most while the message
// is up; afterwards the timer runs and the window is minimized again if it was before. The midoku
// mark is left only when the message timed out.
TEST_P(ShowAlarmMessageTest, BracketsTheWindowAndLeavesTheAwayMarkOnlyWhenUnattended) {
    const MessageCase& c = GetParam();
    FakedKuroba faked;
    Kuroba& k = faked.k;
    FakeHost& host = faked.host;
    host.minimized = c.minimized;
    host.messageTimesOut = c.timesOut;
    // Keeps only the calls that ShowAlarmMessage itself makes.
    host.topMostCalls.clear();
    bool seen = false;
    // Runs while the message is showing, the only moment at which the state in between can be
    // seen. The seen flag proves that these checks ran at all.
    host.onMessage = [&](const MessageWindowContent&) {
        seen = true;
        EXPECT_FALSE(host.timerRunning);
        EXPECT_FALSE(host.minimized);
        EXPECT_EQ(host.topMostCalls, std::vector<bool>{false});
    };
    AlarmRecord alarm;
    // Dates count in days, so a time of day is a fraction added to the date: 09:05 is 545 of 1440
    // minutes, about 0.378.
    alarm.RingTime = MakeDate(2031, 10, 23) + MakeTime(9, 5, 0);

    ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString());

    EXPECT_TRUE(seen);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.minimized, c.minimized);
    EXPECT_EQ(host.midoku, c.timesOut);
    EXPECT_EQ(host.topMostCalls, std::vector<bool>{false});  // not made top-most again
    ASSERT_EQ(host.messages.size(), 1u);
    // The window shows the time the alarm was set for, not the time at which the test runs.
    EXPECT_EQ(host.messages[0].nowText, FormatAlarmTime(k.settings, alarm.RingTime));
}

// Window state and answer are crossed, so that neither can depend on the other unnoticed.
INSTANTIATE_TEST_SUITE_P(States, ShowAlarmMessageTest,
                         ::testing::Values(MessageCase{"Normal", false, false},
                                           MessageCase{"NormalUnattended", false, true},
                                           MessageCase{"Minimized", true, false},
                                           MessageCase{"MinimizedUnattended", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ContentCase {
    QString text;
    bool textBox;
};

// Up to 21 units a message stays out of the text box, from 22 on it goes there. The two surrogate
// cases both have 11 characters: ten pairs and an x make 21 units, eleven pairs make 22, so only a
// count in units tells them apart.
TEST(ShowAlarmMessage, LongMessagesGoToTheTextBoxCountedInUtf16Units) {
    const QString surrogatePair = QString::fromUtf8("𠮷");  // one character, two units
    const std::vector<ContentCase> cases = {
        {QString(21, QLatin1Char('a')), false},
        {QString(22, QLatin1Char('a')), true},
        {QString(21, QChar(0x3042)), false},
        {QString(22, QChar(0x3042)), true},
        {QString(), false},
        {surrogatePair.repeated(10) + QLatin1Char('x'), false},
        {surrogatePair.repeated(11), true},
    };
    for (const ContentCase& c : cases) {
        FakedKuroba faked;
        Kuroba& k = faked.k;
        FakeHost& host = faked.host;
        ShowAlarmMessage(k, AlarmRecord{}, c.text, QStringLiteral("理由"));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].useTextBox, c.textBox) << c.text.size();
        // The text arrives whole, whichever way it is shown.
        EXPECT_EQ(host.messages[0].message, c.text);
        EXPECT_EQ(host.messages[0].note, QStringLiteral("理由"));
    }
}

// A Kuroba with no host attached returns 0 at once and leaves the snooze setting at its default.
TEST(ShowAlarmMessage, WithoutAClockWindowNothingHappens) {
    Kuroba k;
    EXPECT_FALSE(k.hasClockWindow());
    EXPECT_EQ(ShowAlarmMessage(k, AlarmRecord{}, QStringLiteral("x"), QString()), 0);
    EXPECT_EQ(k.options.snoozeMinutes, 5);
}

}  // namespace
