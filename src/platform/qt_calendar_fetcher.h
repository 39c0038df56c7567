#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <chrono>

#include "core/base/calendar_fetcher.h"

class QNetworkAccessManager;
class QNetworkRequest;

// Fetches calendars with Qt Network: TLS certificates checked, redirects only to the same host,
// a request with no progress for `stall` (or unfinished after six times as long) given up, at
// most the size a calendar may have. A CalDAV collection is asked for its ctag first (one small
// PROPFIND) and read with one REPORT when the tag changed; any other address is an iCalendar
// feed fetched with If-None-Match.
class QtCalendarFetcher final : public CalendarFetcher {
public:
    explicit QtCalendarFetcher(std::chrono::milliseconds stall = std::chrono::seconds(20));
    CalendarFetch fetch(const QString& url, const CalendarLogin& login,
                        const QByteArray& etag) override;

    // One answer of the server, read whole.
    struct Answer;

private:
    Answer send(QNetworkAccessManager& network, const QNetworkRequest& request,
                const QByteArray& verb, const QByteArray& body);
    CalendarFetch fetchFeed(QNetworkAccessManager& network, QNetworkRequest request,
                            const QByteArray& etag);

    std::chrono::milliseconds m_stall;
    // Addresses that answered the PROPFIND as no calendar collection: feeds, fetched at once.
    // Only the calendar's own thread uses the fetcher.
    QSet<QString> m_feeds;
};
