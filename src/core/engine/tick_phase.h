#pragma once
#include <cstdint>

// The clock's ticks fall on the wall clock's even seconds, so that an alarm rings and the shown
// minute changes right at the minute. They come a little after the second they stand for,
// never before it.
inline constexpr int kTickGridMs = 2000;
inline constexpr int kTickLagMs = 15;
// A tick further off the grid than this (after a sleep, a clock change or drift) re-aligns.
inline constexpr int kTickToleranceMs = 40;

// The wait from `nowMs` (wall-clock milliseconds since the epoch) to the next tick of a timer
// with `intervalMs`: the first even second more than (intervalMs - 2000) ms ahead. A 2000 ms
// timer ticks at the next even second, a 20000 ms one at the even second over 18 and at most
// 20 s away.
int DelayToNextTick(int64_t nowMs, int intervalMs);
// How far `nowMs` lies from the nearest tick of the grid, in milliseconds (0 .. 1000).
int TickPhaseErrorMs(int64_t nowMs);
// Whether the wall clock ran ahead of a timer of `intervalMs` between the tick at `lastTickMs`
// and `nowMs`: the machine slept (its timers stood still) or the clock was set forward. The
// tick then catches up, and the ticks start over on the grid.
bool WallClockJumpedAhead(int64_t lastTickMs, int64_t nowMs, int intervalMs);
