/*
 * Turns the XML multistatus answers of a CalDAV server into two results: the change tag of a
 * calendar collection, and one byte array of joined calendar texts. Both public readers go through
 * readMultistatus(), which walks the body once and gathers one Response per response element,
 * while readPropstat() folds in the properties the server reported as found. No state is kept
 * between calls. A body that cannot be read gives nullopt, which stays distinct from an empty tag
 * or a calendar without events.
 */
#include "platform/caldav_answers.h"

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString kCalendarServer = QStringLiteral("http://calendarserver.org/ns/");

// What one <response> said in its propstat blocks whose status is 200.
struct Response {
    QString href;
    bool calendar = false;
    QByteArray ctag;
    QByteArray etag;
    QByteArray data;
    // Tells calendar data that arrived empty from data that was not sent at all.
    bool hasData = false;
};

// Compares namespace and local name, so the prefix a server picks does not matter.
bool isElement(const QXmlStreamReader& xml, const QString& ns, const char* name) {
    return xml.namespaceUri() == ns && xml.name() == QLatin1String(name);
}

// Reads one <propstat>; its properties count only when its status is a success.
void readPropstat(QXmlStreamReader& xml, Response& r) {
    // Collected apart from r because the status may follow the properties: a 404 block naming
    // getctag must not touch what a 200 block gave.
    Response found;
    bool ok = false;
    while (xml.readNextStartElement()) {
        if (isElement(xml, kDav, "status")) {
            ok = xml.readElementText().contains(QLatin1String(" 200"));
        } else if (isElement(xml, kDav, "prop")) {
            while (xml.readNextStartElement()) {
                if (isElement(xml, kDav, "resourcetype")) {
                    while (xml.readNextStartElement()) {
                        if (isElement(xml, kCalDav, "calendar")) found.calendar = true;
                        // Needed after a match too: it consumes the child, so the next
                        // readNextStartElement() moves to its sibling instead of descending into
                        // it.
                        xml.skipCurrentElement();
                    }
                } else if (isElement(xml, kCalendarServer, "getctag")) {
                    found.ctag = xml.readElementText().trimmed().toUtf8();
                } else if (isElement(xml, kDav, "getetag")) {
                    found.etag = xml.readElementText().trimmed().toUtf8();
                } else if (isElement(xml, kCalDav, "calendar-data")) {
                    found.data = xml.readElementText().toUtf8();
                    found.hasData = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!ok) return;
    // Several successful blocks add up; an empty tag does not erase one read earlier.
    r.calendar = r.calendar || found.calendar;
    if (!found.ctag.isEmpty()) r.ctag = found.ctag;
    if (!found.etag.isEmpty()) r.etag = found.etag;
    if (found.hasData) {
        r.data = found.data;
        r.hasData = true;
    }
}

std::optional<std::vector<Response>> readMultistatus(const QByteArray& body) {
    QXmlStreamReader xml(body);
    std::vector<Response> out;
    if (!xml.readNextStartElement() || !isElement(xml, kDav, "multistatus")) return std::nullopt;
    while (xml.readNextStartElement()) {
        if (!isElement(xml, kDav, "response")) {
            xml.skipCurrentElement();
            continue;
        }
        Response r;
        while (xml.readNextStartElement()) {
            if (isElement(xml, kDav, "href"))
                r.href = xml.readElementText().trimmed();
            else if (isElement(xml, kDav, "propstat"))
                readPropstat(xml, r);
            else
                xml.skipCurrentElement();
        }
        out.push_back(std::move(r));
    }
    // A body cut off midway ends the loops just as a proper end does, so the error is checked here
    // and the responses gathered so far are discarded.
    if (xml.hasError()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<CollectionTag> ReadCollectionTag(const QByteArray& multistatus) {
    const std::optional<std::vector<Response>> responses = readMultistatus(multistatus);
    if (!responses) return std::nullopt;
    for (const Response& r : *responses) {
        // The first calendar decides, even when both of its tags are empty.
        if (r.calendar) return CollectionTag{r.ctag.isEmpty() ? r.etag : r.ctag};
    }
    return std::nullopt;
}

std::optional<QByteArray> ReadCalendarData(const QByteArray& multistatus) {
    std::optional<std::vector<Response>> responses = readMultistatus(multistatus);
    if (!responses) return std::nullopt;
    // Sorted, so that an unchanged calendar gives the same bytes whatever order the server used.
    std::sort(responses->begin(), responses->end(),
              [](const Response& a, const Response& b) { return a.href < b.href; });
    QByteArray out;
    for (const Response& r : *responses) {
        // A response may carry properties without calendar data; it adds nothing.
        if (!r.hasData) continue;
        out += r.data;
        if (!out.endsWith('\n')) out += "\r\n";
    }
    if (out.isEmpty())
        out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pellory//JA\r\nEND:VCALENDAR\r\n";
    return out;
}
