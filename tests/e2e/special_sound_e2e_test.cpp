#include <gtest/gtest.h>

#include "clock_e2e_fixture.h"
#include "support/unanswered_fifo.h"

namespace {

// An alarm due at start-up whose sound is a FIFO nobody writes to: the ring falls back to the
// speaker and start-up goes on to the message window and the clock.
TEST_F(ClockE2E, AFifoAsAlarmSoundNeitherBlocksStartUpNorTheRing) {
    // Released only long after the message window should have appeared.
    UnansweredFifo fifo(file("pipe.wav"), std::chrono::milliseconds(kStartTimeoutMs * 3));
    ASSERT_TRUE(fifo.made());
    AlarmRecord due = once(CurrentDate() - 1, "パイプの音");
    due.SoundFile = fifo.path();
    writeSettings({due});

    ClockProcess clock(dir.path());
    ASSERT_TRUE(clock.start());
    const auto message = clock.waitForWindow(IsMessageWindow, kStartTimeoutMs);
    EXPECT_TRUE(message) << "no message window: start-up blocked on the FIFO";
    EXPECT_FALSE(fifo.hadToRelease());
    if (message) {
        EXPECT_TRUE(clock.closeWithKey(*message, "Escape", kEventTimeoutMs));
    }
    EXPECT_TRUE(clock.waitForWindow(IsClockWindow, kStartTimeoutMs)) << "no clock window";
    EXPECT_TRUE(clock.terminate());
}

}  // namespace
