#pragma once
struct Kuroba;

// The clock tick: labels, notice rotation, at most one due alarm, the shared-file check.
void Timer_Timer(Kuroba& k);
// Fires Alarms[0] (which is due) and reschedules it.
void CheckAlarms(Kuroba& k);
// Shows the next alarm in lblNext.
void RefreshNextAlarm(Kuroba& k);
