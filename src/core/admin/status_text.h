#pragma once
#include <QString>

struct Kuroba;

// The label of --status's line about waking from suspend.
inline const QString kWakeStatusLabel = QStringLiteral("スリープからの復帰: ");

// The lines of --status, one fact each: whether a copy runs (the state's own, when it has a
// clock window), and the next alarm. A running copy adds its line about waking from suspend
// (Kuroba::WakeState); without one the caller adds it.
QString StatusText(const Kuroba& k);

// The wake line's text for a timer armed for `wakeAt` (a date value).
QString WakeArmedText(double wakeAt);
