#pragma once
#include <QString>
#include <optional>

struct Kuroba;

// Edits a date-time through the time dialog titled `caption`, starting from `value`;
// allowForever offers "永遠に(&P)". Gives the chosen date-time in whole minutes, or the for-ever
// date 9998-11-30 00:00; nothing when the user cancelled.
std::optional<double> EditDateTime(Kuroba& k, const QString& caption, double value,
                                   bool allowForever);

// A schedule value and its weekday mask as the time dialog hands them back.
struct IntervalChoice {
    double step = 0;
    double mask = 0;
};

// Edits a schedule value and its weekday mask through the time dialog titled `caption`. `base`
// is the ring time the rule starts from (the weekday rule is offered), or -1 for a plain period.
// Nothing when the user cancelled.
std::optional<IntervalChoice> EditInterval(Kuroba& k, const QString& caption, double step,
                                           double mask, double base);
