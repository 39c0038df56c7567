#include "core/engine/program_start.h"

#include "core/base/kuroba.h"
#include "core/calendar/calendar_check.h"
#include "core/engine/clock_tick.h"
#include "core/store/program_paths.h"
#include "core/window/settings_window.h"

void StartUp(Kuroba& k, const ProgramPaths& paths, const ClockMetricsAtLoad& metrics,
             const ClockTick& tick) {
    ReadStartupSettings(k, paths, metrics);
    // Before the catch-up: a reminder missed while the clock was off rings once.
    StartCalendar(k, paths.ownOptionsFile(), CalendarCacheFile());
    // The compact layout's "MINI" runs a tick: only now is the table ready for one.
    ApplySettingsToWindow(k);
    RefreshNextAlarm(k);
    RunStartupCatchUp(k, tick);
}

void StartUp(Kuroba& k, const QString& programDir, const ClockMetricsAtLoad& metrics,
             const ClockTick& tick) {
    StartUp(k, ProgramPaths::Beside(programDir), metrics, tick);
}
