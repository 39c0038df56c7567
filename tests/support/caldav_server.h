#pragma once
#include <QByteArray>
#include <QString>

// The CalDAV server (Radicale) of the test services, reached as its user. Each test makes
// calendars of its own, named uniquely.
class CaldavServer {
public:
    // Empty when the test services started no server; the reason otherwise.
    static QString Problem();

    static QString User();
    static QString Password();
    // A new, empty calendar collection; its address ends with "/". Empty on failure.
    static QString MakeCalendar(const QString& name);
    // Puts (or replaces) one event resource of `calendar`; the HTTP status.
    static int Put(const QString& calendar, const QString& name, const QByteArray& ics);
    // Stops the server and starts it again (at the same port, its calendars kept).
    static bool Stop();
    static bool Start();
};
