#pragma once
#include <QString>
#include <cstdint>

struct Kuroba;

// Edits a date-time through the time dialog titled `caption`, starting from `value`;
// allowForever 1 offers "永遠に(&P)". Returns the chosen date-time in whole minutes, the
// for-ever date 9998-11-30 00:00, or -1 when the user cancelled. Overwrites k.WorkAlarm's
// RingTime and RepeatStep.
double EditDateTime(Kuroba& k, const QString& caption, double value, int16_t allowForever);

// Edits a schedule value and its weekday mask through the time dialog titled `caption`. `base`
// is the ring time the rule starts from (the weekday rule is offered), or -1 for a plain period.
// Returns 0 with `step` and `mask` rewritten, or -1 when the user cancelled (both untouched).
// Overwrites k.WorkAlarm's RingTime, RepeatStep and WeekdayMask.
int16_t EditInterval(Kuroba& k, const QString& caption, double& step, double& mask, double base);
