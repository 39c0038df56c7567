/*
 * Checks when the media backend is warmed up ahead of the next alarm, and which part of it. Alarm
 * tables are filled through WorkAlarm and AddAlarm, sorted, and handed to WarmUpBeforeNextAlarm
 * with a fixed time, so the real clock plays no part. Two fake backends receive the result: one
 * counts full warm-ups and fails the test on calls that open, play, record, save, stop or close,
 * the other counts full and audio-output warm-ups separately. Sorting matters, because the tests
 * take the first entry as the next alarm and the last as the default one.
 */
#include "core/media/media_warm_up.h"

#include <gtest/gtest.h>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/media_backend.h"

namespace {

// Counts warm-ups; every other call is out of place here.
class WarmUpCounter final : public MediaBackend {
public:
    int warmUps = 0;
    MediaFault openPlayback(const QString&) override { return unexpected(); }
    MediaFault play() override { return unexpected(); }
    MediaFault openRecording(const QString&) override { return unexpected(); }
    MediaFault record() override { return unexpected(); }
    void stop() override { unexpected(); }
    MediaFault save(const QString&) override { return unexpected(); }
    void close() override { unexpected(); }
    // Reading the progress changes nothing, so unlike the calls around it this one does not fail
    // the test.
    MediaProgress progress() const override { return {}; }
    void warmUp() override { ++warmUps; }

private:
    // ADD_FAILURE marks the test as failed but lets it run on, so a result is still needed; None
    // keeps the caller on its normal path.
    static MediaFault unexpected() {
        ADD_FAILURE() << "the warm-up opened, played or closed something";
        return MediaFault::None;
    }
};

constexpr double kNow = 46000.5;  // a date value at noon
// Date values count in days, so a second is 1/86400 of one: an alarm 10 seconds ahead lies about
// 0.000116 above kNow.
constexpr double kSecond = 1.0 / 86400.0;

// Builds three alarms: the one under test, one a week later, and one at kLastDate that stands for
// the default alarm. A negative number of seconds gives an alarm that is already overdue.
Kuroba TableWithFirstRingIn(double seconds) {
    Kuroba k;
    for (double ring : {kNow + seconds * kSecond, kNow + 7.0, kLastDate}) {
        // AddAlarm takes its entry from WorkAlarm, so the record is reset first and no field
        // carries over from the alarm before.
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = ring;
        k.WorkAlarm.EndTime = ring;
        k.WorkAlarm.Message = QStringLiteral("会議");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a Kuroba.
        EXPECT_TRUE(AddAlarm(k));
    }
    // Puts the earliest ring at Alarms[0] and the kLastDate entry at the back, where the sound
    // test below changes their files.
    SortAlarms(k);
    return k;
}

struct Case {
    const char* name;
    double firstRingInSeconds;
    bool warms;
};

class WarmUpBeforeNextAlarmTest : public ::testing::TestWithParam<Case> {};

TEST_P(WarmUpBeforeNextAlarmTest, WarmsOnlyWhenTheFirstAlarmIsNearOrOverdue) {
    const Case& c = GetParam();
    const Kuroba k = TableWithFirstRingIn(c.firstRingInSeconds);
    // The question and the action are checked against the same expectation, so the two cannot
    // drift apart.
    EXPECT_EQ(NextAlarmRingsSoon(k, kNow), c.warms);
    WarmUpCounter backend;
    WarmUpBeforeNextAlarm(k, kNow, backend);
    EXPECT_EQ(backend.warmUps, c.warms ? 1 : 0);
}

// The lead is tested a second inside and five seconds outside, not at its exact edge, where the
// rounding of the date values could decide. An overdue alarm still warms, since it may ring at any
// moment.
INSTANTIATE_TEST_SUITE_P(
    Lead, WarmUpBeforeNextAlarmTest,
    ::testing::Values(Case{"RingsInTenSeconds", 10, true},
                      Case{"RingsJustInsideTheLead", kMediaWarmUpLeadSeconds - 1, true},
                      Case{"RingsJustOutsideTheLead", kMediaWarmUpLeadSeconds + 5, false},
                      Case{"RingsInAnHour", 3600, false}, Case{"OverdueAndHeldBack", -120, true}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

TEST(WarmUpBeforeNextAlarm, OnlyTheDefaultAlarmOrNothingLoadsNothing) {
    Kuroba empty;
    WarmUpCounter backend;
    WarmUpBeforeNextAlarm(empty, kNow, backend);
    EXPECT_FALSE(NextAlarmRingsSoon(empty, kNow));

    Kuroba onlyDefault;
    onlyDefault.WorkAlarm.RingTime = kLastDate;
    onlyDefault.WorkAlarm.EndTime = kLastDate;
    onlyDefault.WorkAlarm.Message = QStringLiteral("#defaultbeep");
    ASSERT_TRUE(AddAlarm(onlyDefault));
    WarmUpBeforeNextAlarm(onlyDefault, kNow, backend);
    // One backend serves both tables, so the zero covers the empty one as well.
    EXPECT_EQ(backend.warmUps, 0);
}

}  // namespace

namespace {

// Tells the whole warm-up from the audio output's alone.
class WarmUpKinds final : public MediaBackend {
public:
    int player = 0, output = 0;
    MediaFault openPlayback(const QString&) override { return MediaFault::None; }
    MediaFault play() override { return MediaFault::None; }
    MediaFault openRecording(const QString&) override { return MediaFault::None; }
    MediaFault record() override { return MediaFault::None; }
    void stop() override {}
    MediaFault save(const QString&) override { return MediaFault::None; }
    void close() override {}
    MediaProgress progress() const override { return {}; }
    void warmUp() override { ++player; }
    void warmUpAudioOutput() override { ++output; }
};

// The file extension decides, in either case of letters, and an alarm with no sound of its own is
// judged by the default alarm's file. So the same empty sound needs the player when the default is
// a MIDI file and does without it when that is a wave file.
TEST(WarmUpBeforeNextAlarm, AWaveFileOrTheDefaultSoundWarmsOnlyTheAudioOutput) {
    struct SoundCase {
        const char* name;
        const char* sound;         // the next alarm's
        const char* defaultSound;  // the default alarm's
        bool playerNeeded;
    };
    const SoundCase cases[] = {
        {"a wave file", "/s/bell.wav", "/p/default.wav", false},
        {"a wave file in capitals", "C:\\S\\BELL.WAV", "/p/default.wav", false},
        {"the default sound", "", "/p/default.wav", false},
        {"a MIDI file", "/s/tune.mid", "/p/default.wav", true},
        {"a video", "/s/clip.mp4", "/p/default.wav", true},
        {"the default sound set to MIDI", "", "/s/tune.mid", true},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten seconds is within the lead, as the cases above show, so a warm-up is due here and
        // just its kind is in question.
        Kuroba k = TableWithFirstRingIn(10);
        k.Alarms[0].SoundFile = QString::fromUtf8(c.sound);
        k.Alarms.back().SoundFile = QString::fromUtf8(c.defaultSound);
        EXPECT_EQ(NextAlarmNeedsOnlyAudioOutput(k), !c.playerNeeded);
        WarmUpKinds backend;
        WarmUpBeforeNextAlarm(k, kNow, backend);
        // Exactly one kind is expected: the full warm-up must not be followed by a separate one
        // for the audio output.
        EXPECT_EQ(backend.player, c.playerNeeded ? 1 : 0);
        EXPECT_EQ(backend.output, c.playerNeeded ? 0 : 1);
    }
}

}  // namespace
