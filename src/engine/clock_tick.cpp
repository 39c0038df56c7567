#include "engine/clock_tick.h"

#include "store/kuroba.h"

// Not built yet: the clock tick and the alarm check.
void Timer_Timer(Kuroba& k) { k.StartupCatchUp = false; }
void CheckAlarms(Kuroba&) {}
void RefreshNextAlarm(Kuroba&) {}
