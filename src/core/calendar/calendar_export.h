#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// One alarm as an event of an exported calendar. Times are date values (local time), written
// as floating local times, which step on the wall clock as the alarm's own rules do.
struct ExportedEvent {
    QString uid;
    double start = 0;
    QString summary;
    QString rrule;               // an RRULE value when the rule maps exactly; empty otherwise
    std::vector<double> rdates;  // further rings that the RRULE does not give
    QString ownRule;             // X-PELLORY-RULE: the record's own fields, for our own import
    QString sound;               // X-PELLORY-SOUND: the record's sound file, if any
};

// The property names our own import reads back.
inline const QByteArray kOwnRuleProperty = QByteArrayLiteral("X-PELLORY-RULE");
inline const QByteArray kOwnSoundProperty = QByteArrayLiteral("X-PELLORY-SOUND");

// A floating local time "YYYYMMDDTHHMMSS" of a date value.
QString IcsLocalTime(double date);

// The events as a whole iCalendar text (UTF-8, CRLF, lines folded at 75 octets), each with a
// DISPLAY alarm at its start. `stamp` is the DTSTAMP (a date value).
QByteArray WriteIcs(const std::vector<ExportedEvent>& events, double stamp);
