#pragma once
#include <QByteArray>
#include <QString>

// What one request for a calendar on the network gave.
struct CalendarFetch {
    enum class Outcome { Fetched, Unchanged, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;           // Fetched: the calendar
    QByteArray etag;            // Fetched: the server's tag for it, if any
    QString failure;            // Failed: why, in Japanese, for the user
    bool loginRefused = false;  // Failed: the server wants a (other) user name or password
};

// Who asks for a calendar. The password lives in memory only.
struct CalendarLogin {
    QString user;
    QString password;
};

// Fetches iCalendar feeds and CalDAV calendars. Calls block and come from the calendar's own
// thread, never from the user-interface thread; the adapter lives in the network module, which
// is loaded only once a calendar on the network is set.
class CalendarFetcher {
public:
    virtual ~CalendarFetcher() = default;
    // `etag` is the tag of the copy already held (empty: none): an unchanged calendar answers
    // Unchanged and costs one small request. A login with a user name is sent with every
    // request (Basic authentication).
    virtual CalendarFetch fetch(const QString& url, const CalendarLogin& login,
                                const QByteArray& etag) = 0;
};
