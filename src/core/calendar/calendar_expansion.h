#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One ring of a calendar reminder: when (seconds since the epoch, on a whole minute) and what
// the message window says.
struct CalendarReminder {
    int64_t ringAt = 0;
    QString message;

    bool operator==(const CalendarReminder&) const = default;
};

// What reading an iCalendar text gave.
struct CalendarExpansion {
    std::vector<CalendarReminder> reminders;  // in time order, each ring once
    QString name;                             // the calendar's own name (X-WR-CALNAME), if any
    QString error;     // why nothing could be read; empty when the text was read
    bool cut = false;  // more rings than the clock takes: the latest were left out
};

// A calendar larger than this is not read: parsing it would hold more memory than the clock.
inline constexpr int64_t kMaxCalendarBytes = 16 * 1024 * 1024;
// At most this many rings are taken from one calendar (the earliest).
inline constexpr int kMaxCalendarReminders = 4000;

// Reads an iCalendar text with libical and gives every ring of a DISPLAY or AUDIO alarm of its
// events and to-dos from `from` (inclusive) to `to` (exclusive), seconds since the epoch:
// recurrence rules, extra and excluded dates, overridden occurrences, time zones and all-day
// events (which start at local midnight) included. Safe to call from any thread.
// With `skipOwnRules`, events that carry our own rule (X-PELLORY-RULE) are left out.
CalendarExpansion ExpandCalendar(const QByteArray& ics, int64_t from, int64_t to,
                                 bool skipOwnRules = false);
