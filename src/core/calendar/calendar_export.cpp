/*
 * Writes alarms as iCalendar text, one VEVENT with one DISPLAY alarm for each exported event.
 * WriteIcs builds the lines in order and passes each through putLine, which encodes, folds and
 * ends it; free text goes through escaped first. Event times are written without a zone, so a
 * reader takes them as its own local time, while the stamp is in UTC.
 */
#include "core/calendar/calendar_export.h"

#include <QDateTime>

#include "core/base/calendar.h"

namespace {

// Works in one pass, so the backslashes it adds are not escaped again: "a,b" becomes "a\,b". A
// bare line break would end the content line; CR is dropped, so CRLF gives a single \n.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

// Content lines are at most 75 octets; a longer one goes on in lines that begin with a space,
// never inside a character.
void putLine(QByteArray& out, const QString& line) {
    // The limit counts UTF-8 bytes, not characters, so the line is encoded before it is measured.
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype room = 75;
    while (bytes.size() - start > room) {
        // Moves back over UTF-8 continuation bytes: with a three-byte character at bytes 73 to 75,
        // the cut goes from 75 to 73.
        qsizetype cut = start + room;
        while (cut > start && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
        out += bytes.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        // The leading space uses one octet of the 75, so 200 ASCII bytes are split into 75, 74 and
        // 51.
        room = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

}  // namespace

QString IcsLocalTime(double date) {
    return QDateTimeFromDate(date).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QByteArray WriteIcs(const std::vector<ExportedEvent>& events, double stamp) {
    QByteArray out;
    putLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    putLine(out, QStringLiteral("VERSION:2.0"));
    putLine(out, QStringLiteral("PRODID:-//Pellory//Pellory alarms//JA"));
    putLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    const QString dtstamp =
        QDateTimeFromDate(stamp).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) +
        QLatin1Char('Z');
    for (const ExportedEvent& e : events) {
        putLine(out, QStringLiteral("BEGIN:VEVENT"));
        putLine(out, QStringLiteral("UID:") + escaped(e.uid));
        putLine(out, QStringLiteral("DTSTAMP:") + dtstamp);
        putLine(out, QStringLiteral("DTSTART:") + IcsLocalTime(e.start));
        putLine(out, QStringLiteral("SUMMARY:") + escaped(e.summary));
        // Not escaped, because the semicolons and commas in a rule are its syntax.
        if (!e.rrule.isEmpty()) putLine(out, QStringLiteral("RRULE:") + e.rrule);
        for (const double r : e.rdates) putLine(out, QStringLiteral("RDATE:") + IcsLocalTime(r));
        if (!e.ownRule.isEmpty())
            putLine(out, QString::fromLatin1(kOwnRuleProperty) + QLatin1Char(':') + e.ownRule);
        if (!e.sound.isEmpty())
            putLine(out,
                    QString::fromLatin1(kOwnSoundProperty) + QLatin1Char(':') + escaped(e.sound));
        putLine(out, QStringLiteral("BEGIN:VALARM"));
        putLine(out, QStringLiteral("ACTION:DISPLAY"));
        putLine(out, QStringLiteral("DESCRIPTION:") + escaped(e.summary));
        // A zero offset from the start rings at the event's start time.
        putLine(out, QStringLiteral("TRIGGER;RELATED=START:PT0S"));
        putLine(out, QStringLiteral("END:VALARM"));
        putLine(out, QStringLiteral("END:VEVENT"));
    }
    putLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}
