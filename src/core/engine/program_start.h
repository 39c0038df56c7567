#pragma once
#include <QString>

#include "core/store/startup.h"

struct Kuroba;
class ProgramPaths;

// Start-up once the window exists and no other copy runs, in this order: the settings file and
// the default alarm (ReadStartupSettings), then the window settings (layout, colours, position)
// and the next-alarm line, then the catch-up loop. No tick runs before the table is complete.
void StartUp(Kuroba& k, const ProgramPaths& paths, const ClockMetricsAtLoad& metrics,
             const ClockTick& tick);
void StartUp(Kuroba& k, const QString& programDir, const ClockMetricsAtLoad& metrics,
             const ClockTick& tick);
