#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/calendar/calendar_expansion.h"

// What one look at the calendar should do.
struct CalendarJob {
    QString source;            // the calendar file
    QString cachePath;         // the last good copy; empty = none kept
    double knownModified = 0;  // the source's time at the last read (a date value); 0 = none
    bool haveCopy = false;     // rings were read before: a failure keeps them
    bool readAnyway = false;   // the window moved on: read even an unchanged file
    int64_t from = 0;          // the window of rings, seconds since the epoch
    int64_t to = 0;
};

// What it found.
struct CalendarLook {
    QString source;
    bool read = false;      // `expansion` holds a new reading
    bool fromCopy = false;  // read from the last good copy because the source failed
    double modified = 0;    // the source's time (a date value), when it could be seen
    QByteArray digest;      // of the bytes read from the source
    CalendarExpansion expansion;
    QString failure;  // what to tell the user; empty when the source was fine
};

// Looks at the calendar file and reads it when its time differs from the known one (or when
// asked to anyway). A source that fails is told, and when nothing was read before, the last good
// copy is read instead. A good read is kept as the copy. May take long on a large calendar: it
// is run off the user-interface thread.
CalendarLook LookAtCalendar(const CalendarJob& job);
