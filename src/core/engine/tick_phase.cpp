#include "core/engine/tick_phase.h"

namespace {

// Position on the grid counted from its last point, 0 .. kTickGridMs - 1 (also before 1970).
int64_t SinceGridPoint(int64_t ms) {
    const int64_t r = ms % kTickGridMs;
    return r < 0 ? r + kTickGridMs : r;
}

// A wait shorter than this would tick twice for one second after a slightly early wake-up.
constexpr int kShortestWaitMs = 5;

}  // namespace

int DelayToNextTick(int64_t nowMs, int intervalMs) {
    const int64_t onGrid = nowMs - kTickLagMs;
    int64_t wait = kTickGridMs - SinceGridPoint(onGrid);
    const int64_t atLeast = intervalMs > kTickGridMs ? intervalMs - kTickGridMs + 1 : 0;
    while (wait < atLeast || wait < kShortestWaitMs) wait += kTickGridMs;
    return static_cast<int>(wait);
}

bool WallClockJumpedAhead(int64_t lastTickMs, int64_t nowMs, int intervalMs) {
    return nowMs - lastTickMs > int64_t{intervalMs} + kTickGridMs / 2;
}

int TickPhaseErrorMs(int64_t nowMs) {
    const int64_t off = SinceGridPoint(nowMs - kTickLagMs);
    return static_cast<int>(off <= kTickGridMs / 2 ? off : kTickGridMs - off);
}
