#pragma once
#include "core/base/clock_display.h"
#include "core/base/current_time.h"
#include "core/base/message_windows.h"

// The engine's view of the clock window, in the roles it serves: its display, the message
// windows and the current time. The clock window implements all of them; tests use a fake with
// a settable clock. Code that needs one role takes that role.
class AlarmHost : public ClockDisplay, public MessageWindows, public CurrentTime {};
