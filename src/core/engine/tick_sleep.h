#pragma once
#include <cstdint>

struct Kuroba;

// Between two minutes an idle clock has nothing to show or check, so its timer may sleep up to
// the tick it must not miss: the next minute, or the warm-up ahead of the next alarm, whichever
// comes first. It must keep the regular pace while notices rotate, a shared file is watched, a
// ring is held back, the drag title waits to go, or the next alarm is near or due.
//
// The wait from `nowMs` (wall-clock milliseconds since 1970; `now` the same moment as a date
// value) to that tick on the grid of ticks, when it is further off than the next regular tick;
// 0 when the clock must tick at its regular pace.
int64_t SleepingTickDelayMs(const Kuroba& k, double now, int64_t nowMs);
