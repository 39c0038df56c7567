#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

#include "core/calendar/calendar_expansion.h"

// An event that carries our own rule (written by our export): its fields as they were.
struct OwnRuleEvent {
    QString summary;
    QString ownRule;  // the X-PELLORY-RULE value
    QString sound;    // the X-PELLORY-SOUND value
};

// What an iCalendar file offers as additions to the own table.
struct CalendarAdditions {
    std::vector<OwnRuleEvent> ownRules;  // events with our own rule, in file order
    CalendarExpansion rings;             // the rings of every other event in the window
};

// Reads `ics`: events with X-PELLORY-RULE come back as they are, the rings of all others from
// `from` to `to` (seconds since the epoch) as ExpandCalendar gives them.
CalendarAdditions ReadCalendarAdditions(const QByteArray& ics, int64_t from, int64_t to);
