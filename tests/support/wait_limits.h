#pragma once

// Time limits for waiting on what the program does. Tests wait on the event itself, so the
// limits only decide how long a failing test takes: they are generous enough for a sanitizer
// build on a loaded machine.
inline constexpr int kStartTimeoutMs = 60000;  // from the start to the first window
inline constexpr int kEventTimeoutMs = 30000;  // a window, a file or a sound after its cause
inline constexpr int kExitTimeoutMs = 30000;   // from the termination signal to the exit
