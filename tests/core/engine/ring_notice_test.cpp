// What a ring's message window asks of the desktop and leaves behind: the notification, the
// clock back in front, the away mark only for nobody there, the snooze minutes kept in the
// options file and the sound repeated while the window is open.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "core/store/own_options_file.h"
#include "support/faked_kuroba.h"

namespace {

// Protected inheritance lets the TEST_F bodies use the fakes by bare name. googletest builds a new
// fixture for each test, so recorded windows, options and the temporary directory don't carry over
// between tests; within one test, loops must reset what an earlier row left.
class RingNotice : public ::testing::Test, protected FakedKuroba {
protected:
    // ProgramDir needs the trailing slash because QTemporaryDir::path() has none. It has to lead
    // to the same place as optionsFile(), or the tests below would look for the saved options in
    // the wrong directory.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        k.ProgramDir = dir.path() + QLatin1Char('/');
        alarm.RingTime = MakeDate(2031, 10, 23) + MakeTime(9, 5, 0);
    }
    QString optionsFile() const { return dir.filePath(kOwnOptionsFileName); }
    // Puts the control into the playing state before a window is shown. Whoever calls it in a loop
    // closes the control again before the next call.
    void playing(const char* file) {
        mci.control.FileName = QString::fromLatin1(file);
        mci.control.Command(QStringLiteral("Open"));
        mci.control.Command(QStringLiteral("Play"));
    }

    // Deletes the directory and any options file in it when the fixture goes.
    QTemporaryDir dir;
    AlarmRecord alarm;
};

// A note marks a ring that was held back. The notification needs both an empty note and the option
// on, so the four rows are the four combinations and just the first one notifies.
TEST_F(RingNotice, OnlyARingThatIsRescheduledNotifiesAndOnlyWithTheOptionOn) {
    struct Case {
        const char* name;
        bool option;
        QString note;
        bool notify;
    };
    const std::vector<Case> cases = {
        {"ring", true, QString(), true},
        {"ring with the option off", false, QString(), false},
        {"held back", true, QStringLiteral("一覧を開いていたので遅れました"), false},
        {"held back, option off", false, QStringLiteral("掲示欄がいっぱいです"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second row would find two windows, and messages[0] would still be the
        // first row's.
        host.messages.clear();
        k.options.desktopNotifications = c.option;
        ShowAlarmMessage(k, alarm, QStringLiteral("会議"), c.note);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].notify, c.notify);
    }
}

// The message carries markup characters on purpose: AlarmNotice must hand them on unescaped,
// exactly as the window got them. The date looked for is the day of alarm.RingTime.
TEST_F(RingNotice, TheNoticeSaysWhatTheWindowSays) {
    ShowAlarmMessage(k, alarm, QStringLiteral("<b>会議</b> & 資料"), QString());
    ASSERT_EQ(host.messages.size(), 1u);
    const DesktopNotice notice = AlarmNotice(host.messages[0]);
    EXPECT_EQ(notice.summary, QStringLiteral("アラーム ") + host.messages[0].nowText);
    EXPECT_TRUE(notice.summary.contains(QStringLiteral("2031年10月23日")));
    EXPECT_EQ(notice.body, QStringLiteral("<b>会議</b> & 資料"));
}

// The preloaded calls stand for what happened earlier, and the last one is the present state.
// After {true} the window adds false and then true to restore it; after {true, false} or no call
// at all it adds a single false.
TEST_F(RingNotice, TheClockGoesBackInFrontWhenItWasThereBefore) {
    struct Case {
        const char* name;
        std::vector<bool> before;
        std::vector<bool> after;
    };
    const std::vector<Case> cases = {
        {"in front", {true}, {true, false, true}},
        {"below a dialog of its own", {true, false}, {true, false, false}},
        {"never in front", {}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.topMostCalls = c.before;
        ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString());
        EXPECT_EQ(host.topMostCalls, c.after);
    }
}

// Same start as the "in front" row above, but with the flag set the closing call is false instead
// of true: the options outweigh the state found before the window.
TEST_F(RingNotice, TheUsersChoiceNotToBeInFrontStillHolds) {
    host.topMostCalls = {true};
    k.settings.OptionFlags = 0x0002;  // not on top; the window is still up from the start-up
    ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString());
    EXPECT_EQ(host.topMostCalls, (std::vector<bool>{true, false, false}));
}

// The away mark takes both conditions, closed by itself and no input seen; either one alone leaves
// midoku false.
TEST_F(RingNotice, InputInTheWindowMeansSomeoneWasThere) {
    struct Case {
        const char* name;
        bool closedByItself;
        bool inputSeen;
        bool away;
    };
    const std::vector<Case> cases = {
        {"closed by itself, untouched", true, false, true},
        {"closed by itself after input", true, true, false},
        {"closed by the user", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row sets the mark, so it has to be cleared or the later rows would inherit it.
        host.midoku = false;
        // Holds c by reference, so it is good for this pass only; the next pass replaces it.
        // Handing back the offered minutes unchanged keeps the options out of this test.
        host.messageWindow = [&c](const MessageWindowContent& content) {
            MessageWindowOutcome o;
            o.closedByItself = c.closedByItself;
            o.inputSeen = c.inputSeen;
            o.snoozeMinutes = content.snoozeMinutes;
            return o;
        };
        // 0 means that no snooze was asked for.
        EXPECT_EQ(ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString()), 0);
        EXPECT_EQ(host.midoku, c.away);
    }
}

// Two different numbers tell the directions apart: 7 goes into the window as the offer, 12 comes
// back as the answer and replaces it both in the session and on disk.
TEST_F(RingNotice, SnoozeMinutesAreOfferedAndKeptInTheOptionsFile) {
    k.options.snoozeMinutes = 7;
    host.snoozeAfter = 12;
    EXPECT_EQ(ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString()), 12);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].snoozeMinutes, 7);
    EXPECT_EQ(k.options.snoozeMinutes, 12);
    EXPECT_EQ(ReadOwnOptions(optionsFile()).snoozeMinutes, 12);
}

// The answer equals the stored value, so there is nothing to save. The directory is new for this
// test, so a file found there could only come from this call.
TEST_F(RingNotice, UnchangedMinutesWriteNothing) {
    host.snoozeAfter = k.options.snoozeMinutes;
    EXPECT_EQ(ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString()),
              OwnOptions::kDefaultSnoozeMinutes);
    EXPECT_FALSE(QFile::exists(optionsFile()));
}

// The directory "gone" is never created, so the save fails. The snooze itself must not suffer: 20
// is still returned, and the user gets one prompt.
TEST_F(RingNotice, AFailedSaveOfTheMinutesIsTold) {
    k.ProgramDir = dir.filePath(QStringLiteral("gone")) + QLatin1Char('/');
    host.snoozeAfter = 20;
    EXPECT_EQ(ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString()), 20);
    EXPECT_EQ(k.options.snoozeMinutes, 20);  // the session keeps them all the same
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(RingNotice, TheSoundRepeatsWhileTheWindowIsOpenWithTheOptionOn) {
    struct Case {
        const char* name;
        bool option;
        const char* file;
        bool repeats;
    };
    const std::vector<Case> cases = {
        {"wave", true, "/s/alarm.wav", true},         {"midi", true, "/s/alarm.mid", true},
        {"compressed", true, "/s/alarm.ogg", true},   {"video", true, "/s/alarm.mp4", false},
        {"option off", false, "/s/alarm.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        k.options.repeatSound = c.option;
        playing(c.file);
        bool repeatedWhileOpen = false;
        // The flag has to be read while the window is open, since it is false again once
        // ShowAlarmMessage returns.
        host.onMessage = [&](const MessageWindowContent&) {
            repeatedWhileOpen = mci.control.repeatsUntilClosed();
        };
        ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString());
        EXPECT_EQ(repeatedWhileOpen, c.repeats);
        EXPECT_FALSE(mci.control.repeatsUntilClosed());
        // A sound that repeats stops with the window; one played once plays on (its own end
        // closes it).
        EXPECT_EQ(mci.control.Mode(),
                  c.repeats ? MediaControl::kModeNotOpen : MediaControl::kModePlaying);
        // Rows that played once are still playing here; closing lets the next row open its file
        // from a closed control.
        mci.control.Command(QStringLiteral("Close"));
    }
}

TEST_F(RingNotice, BeepsStandingInForASoundAreNotCutShortByTheWindow) {
    k.options.repeatSound = true;
    mci.backend->openFaults[QStringLiteral("/s/broken.wav")] = MediaFault::InvalidFile;
    QString file = QStringLiteral("/s/broken.wav");
    PlayAlarmSound(k, file);
    // Guards the last check: had nothing beeped, zero stops would prove nothing.
    ASSERT_GT(beeper.beeps, 0);
    ShowAlarmMessage(k, alarm, QStringLiteral("会議"), QString());
    EXPECT_EQ(beeper.stops, 0);
}

}  // namespace
