#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>
#include <cstdint>

// Builds iCalendar texts for the tests, line by line, with CRLF endings.
inline QByteArray IcsCalendar(const QStringList& body) {
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                      QStringLiteral("PRODID:-//pellory tests//EN")};
    lines << body << QStringLiteral("END:VCALENDAR");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// One event with one DISPLAY alarm `trigger` (a TRIGGER line's value part, with its
// parameters) and the extra lines given.
inline QStringList IcsEvent(const QString& uid, const QString& dtstart, const QString& trigger,
                            const QStringList& extra = {}) {
    QStringList lines{QStringLiteral("BEGIN:VEVENT"), QStringLiteral("UID:") + uid,
                      QStringLiteral("DTSTAMP:20260101T000000Z"), dtstart,
                      QStringLiteral("SUMMARY:") + uid};
    lines << extra;
    lines << QStringLiteral("BEGIN:VALARM") << QStringLiteral("ACTION:DISPLAY")
          << QStringLiteral("DESCRIPTION:r") << QStringLiteral("TRIGGER") + trigger
          << QStringLiteral("END:VALARM") << QStringLiteral("END:VEVENT");
    return lines;
}

inline int64_t LocalSeconds(int y, int m, int d, int hh, int mm) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm)).toSecsSinceEpoch();
}

inline int64_t ZoneSeconds(const char* zone, int y, int m, int d, int hh, int mm) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm), QTimeZone(zone)).toSecsSinceEpoch();
}

inline int64_t UtcSeconds(int y, int m, int d, int hh, int mm) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm), Qt::UTC).toSecsSinceEpoch();
}
