#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/calendar/calendar_expansion.h"

class CalendarFetcher;
class SecretStore;

// What one look at the calendar should do.
struct CalendarJob {
    QString source;            // the calendar file
    QString cachePath;         // the last good copy; empty = none kept
    double knownModified = 0;  // the source's time at the last read (a date value); 0 = none
    bool haveCopy = false;     // rings were read before: a failure keeps them
    bool readAnyway = false;   // the window moved on: read even an unchanged file
    int64_t from = 0;          // the window of rings, seconds since the epoch
    int64_t to = 0;
    // A calendar on the network: who asks, the tag of the copy held, and who fetches.
    QString user;
    QString password;  // empty: read from `secrets` when a user is named
    QString secretKey;
    std::shared_ptr<SecretStore> secrets;
    QByteArray etag;
    std::shared_ptr<CalendarFetcher> fetcher;
    bool copyOnly = false;  // read the last good copy only (the start-up of a network calendar)
};

// What it found.
struct CalendarLook {
    QString source;
    bool read = false;      // `expansion` holds a new reading
    bool fromCopy = false;  // read from the last good copy because the source failed
    double modified = 0;    // the source's time (a date value), when it could be seen
    QByteArray digest;      // of the bytes read from the source
    QByteArray etag;        // a network calendar's tag for them
    CalendarExpansion expansion;
    QString failure;   // what to tell the user; empty when the source was fine
    QString password;  // read from the secret store for this look
};

// A calendar on the network is fetched instead (an unchanged one costs one small request).
// Looks at the calendar file and reads it when its time differs from the known one (or when
// asked to anyway). A source that fails is told, and when nothing was read before, the last good
// copy is read instead. A good read is kept as the copy. May take long on a large calendar: it
// is run off the user-interface thread.
CalendarLook LookAtCalendar(const CalendarJob& job);
