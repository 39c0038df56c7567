// A medium that repeats until it is closed: played again from its start at every end, and
// stopped by any Close or by the end of the repeat.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/media/media_control.h"
#include "support/scripted_media_backend.h"

namespace {

// The Close comes before the Open, so this also works while another medium is playing: the "next
// sound" case below calls it a second time on the same control. FileName has to be set before the
// Open, which takes its file from there.
void StartPlaying(ScriptedMci& mci, const QString& file) {
    mci.control.FileName = file;
    mci.control.Command(QStringLiteral("Close"));
    mci.control.Command(QStringLiteral("Open"));
    mci.control.Command(QStringLiteral("Play"));
}

// Position and length are both 1000 and the third field is true, which is what marks a finished
// play. Setting the state alone changes nothing; the control notices the end when PollStatus reads
// it.
void PlayToTheEnd(ScriptedMci& mci) {
    mci.backend->state = MediaProgress{1000, 1000, true, false};
    mci.control.PollStatus();
}

TEST(MediaRepeat, ARepeatingMediumStartsAgainAtEveryEnd) {
    ScriptedMci mci;
    StartPlaying(mci, QStringLiteral("/a.wav"));
    mci.control.setRepeatUntilClosed(true);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Cleared in each round, so the list compared below holds the calls of one restart and not
        // those of StartPlaying or the round before.
        mci.backend->calls.clear();
        PlayToTheEnd(mci);
        // The scripted device stays at its end after a play: it is opened afresh.
        EXPECT_EQ(mci.backend->calls,
                  (QStringList{QStringLiteral("play"), QStringLiteral("close"),
                               QStringLiteral("openPlayback /a.wav"), QStringLiteral("play")}));
        EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
        EXPECT_TRUE(mci.control.repeatsUntilClosed());
    }
}

TEST(MediaRepeat, AMediumStillSoundingItsTailIsNotStartedAgainYet) {
    ScriptedMci mci;
    StartPlaying(mci, QStringLiteral("/a.wav"));
    mci.control.setRepeatUntilClosed(true);
    mci.backend->calls.clear();
    // Position equals length here too, but the third field is still false. A restart that looked
    // at the position alone would cut off the sound still in the device's buffer.
    mci.backend->state = MediaProgress{1000, 1000, false, false};  // all handed to the device
    mci.control.PollStatus();
    EXPECT_TRUE(mci.backend->calls.isEmpty());
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
    PlayToTheEnd(mci);
    EXPECT_TRUE(mci.backend->calls.contains(QStringLiteral("play")));
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
}

TEST(MediaRepeat, WithoutTheRepeatTheMediumPlaysOnce) {
    ScriptedMci mci;
    StartPlaying(mci, QStringLiteral("/a.wav"));
    PlayToTheEnd(mci);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    // The calls were not cleared, so the one play counted is the one from StartPlaying; reaching
    // the end added none.
    EXPECT_EQ(mci.backend->calls.count(QStringLiteral("play")), 1);
}

struct EndCase {
    const char* name;
    std::function<void(ScriptedMci&)> end;
};

TEST(MediaRepeat, EveryCloseEndsTheRepeat) {
    // The command is in capitals here while StartPlaying sends "Close", so the repeat has to end
    // whatever the case of the letters.
    const std::vector<EndCase> cases = {
        {"endRepeat", [](ScriptedMci& m) { m.control.endRepeat(); }},
        {"the stop command", [](ScriptedMci& m) { m.control.Command(QStringLiteral("CLOSE")); }},
        {"the next sound", [](ScriptedMci& m) { StartPlaying(m, QStringLiteral("/b.mid")); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMci mci;
        StartPlaying(mci, QStringLiteral("/a.wav"));
        mci.control.setRepeatUntilClosed(true);
        c.end(mci);
        EXPECT_FALSE(mci.control.repeatsUntilClosed());
        // Counted from the first open onwards: a second one would mean that ending the repeat had
        // itself started /a.wav again.
        EXPECT_EQ(mci.backend->calls.count(QStringLiteral("openPlayback /a.wav")), 1);
        // Whatever plays now (nothing, or the next sound) ends once, as ever.
        mci.backend->calls.clear();
        PlayToTheEnd(mci);
        EXPECT_FALSE(mci.backend->calls.contains(QStringLiteral("play")));
        EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    }
}

TEST(MediaRepeat, EndRepeatLeavesAMediumThatDoesNotRepeatPlaying) {
    ScriptedMci mci;
    StartPlaying(mci, QStringLiteral("/a.wav"));
    mci.backend->calls.clear();
    // In the cases above endRepeat closes a repeating medium. Without a repeat it must make no
    // backend call at all, so a sound meant to play once is not cut short.
    mci.control.endRepeat();
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModePlaying);
    EXPECT_TRUE(mci.backend->calls.isEmpty());
}

TEST(MediaRepeat, NothingOpenCannotRepeat) {
    ScriptedMci mci;
    // With nothing open the request is dropped, not kept for the medium opened next.
    mci.control.setRepeatUntilClosed(true);
    EXPECT_FALSE(mci.control.repeatsUntilClosed());
}

TEST(MediaRepeat, AMediumThatCannotBeOpenedAgainEndsClosed) {
    ScriptedMci mci;
    StartPlaying(mci, QStringLiteral("/a.wav"));
    mci.control.setRepeatUntilClosed(true);
    // Set after the first open has succeeded, so the fault hits the reopening at the end of the
    // play. The control must then give up the repeat as well, or it would still report one with
    // nothing open.
    mci.backend->openFaults[QStringLiteral("/a.wav")] = MediaFault::NotFound;  // deleted
    PlayToTheEnd(mci);
    EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);
    EXPECT_FALSE(mci.control.repeatsUntilClosed());
}

}  // namespace
