#pragma once
#include <chrono>

#include "core/base/calendar_fetcher.h"

// Fetches calendars with Qt Network: TLS certificates checked, redirects only to the same host,
// a request with no progress for `stall` (or unfinished after six times as long) given up, at
// most the size a calendar may have.
class QtCalendarFetcher final : public CalendarFetcher {
public:
    explicit QtCalendarFetcher(std::chrono::milliseconds stall = std::chrono::seconds(20));
    CalendarFetch fetch(const QString& url, const QString& user, const QByteArray& etag) override;

private:
    std::chrono::milliseconds m_stall;
};
