#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class frmTimeDialog;
struct Kuroba;

// Runs once the dialog is on screen and its modal loop is running; a caller (a test) may drive
// the dialog from here. The dialog must end by one of its buttons or its frame.
using TimeDialogHook = std::function<void(frmTimeDialog&)>;

// Edits a date-time through the time dialog titled `caption`, starting from `value`;
// allowForever 1 offers "永遠に(&P)". Returns the chosen date-time in whole minutes, the
// for-ever date 9998-11-30 00:00, or -1 when the user cancelled. Overwrites k.WorkAlarm's
// RingTime and RepeatStep.
double EditDateTime(Kuroba& k, const QString& caption, double value, int16_t allowForever,
                    const TimeDialogHook& whileShown = {});

// Edits a schedule value and its weekday mask through the time dialog titled `caption`. `base`
// is the ring time the rule starts from (the weekday rule is offered), or -1 for a plain period.
// Returns 0 with `step` and `mask` rewritten, or -1 when the user cancelled (both untouched).
// Overwrites k.WorkAlarm's RingTime, RepeatStep and WeekdayMask.
int16_t EditInterval(Kuroba& k, const QString& caption, double& step, double& mask, double base,
                     const TimeDialogHook& whileShown = {});
