/*
 * Feeds hand-built WebDAV multistatus answers to the two readers and checks what they make of
 * them. ReadCollectionTag gives the tag by which a calendar collection is known, and
 * ReadCalendarData joins the calendar texts of the events into one. Both return an optional, and
 * its being empty is kept apart from an empty result: an answer that cannot be used has no value,
 * while a calendar without a tag or without events has one.
 */
#include "platform/caldav_answers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Declares the prefixes that the fragments below rely on: DAV: is the default namespace, C stands
// for CalDAV and CS for the calendarserver extensions. A fragment using another prefix would make
// the whole answer malformed.
QByteArray multistatus(const QByteArray& responses) {
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\" "
           "xmlns:CS=\"http://calendarserver.org/ns/\">" +
           responses + "</multistatus>";
}

QByteArray collection(const QByteArray& type, const QByteArray& props,
                      const char* status = "HTTP/1.1 200 OK") {
    return "<response><href>/u/cal/</href><propstat><prop><resourcetype>" + type +
           "</resourcetype>" + props + "</prop><status>" + status +
           "</status></propstat></response>";
}

TEST(CaldavAnswers, TheCollectionsTagIsItsCtagOrElseItsEtag) {
    struct Case {
        const char* name;
        QByteArray answer;
        std::optional<QByteArray> tag;  // none: no calendar collection
    };
    // An empty QByteArray expects a calendar collection that offers no tag; nullopt expects no
    // calendar collection at all.
    const std::vector<Case> cases{
        {"ctag and etag",
         multistatus(collection("<C:calendar /><collection />",
                                "<CS:getctag>\"c1\"</CS:getctag><getetag>\"e1\"</getetag>")),
         QByteArray("\"c1\"")},
        {"etag only",
         multistatus(collection("<C:calendar /><collection />", "<getetag>\"e1\"</getetag>")),
         QByteArray("\"e1\"")},
        {"no tag at all", multistatus(collection("<C:calendar /><collection />", {})),
         QByteArray()},
        {"a plain folder",
         multistatus(collection("<collection />", "<CS:getctag>\"c1\"</CS:getctag>")),
         std::nullopt},
        {"properties refused",
         multistatus(collection("<C:calendar />", "<CS:getctag>\"c1\"</CS:getctag>",
                                "HTTP/1.1 404 Not Found")),
         std::nullopt},
        {"prefixes of the server's own choice",
         "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
         "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\" xmlns:x=\"http://calendarserver.org/ns/\">"
         "<D:response><D:href>/c/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>"
         "<cal:calendar/></D:resourcetype><x:getctag>7</x:getctag></D:prop>"
         "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>",
         QByteArray("7")},
        {"an iCalendar text instead", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", std::nullopt},
        {"broken XML", multistatus("<response><href>/u/cal/"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CollectionTag> tag = ReadCollectionTag(c.answer);
        // Fatal on purpose: once both agree on having a value, *c.tag below may be read.
        ASSERT_EQ(tag.has_value(), c.tag.has_value());
        if (tag) {
            EXPECT_EQ(tag->tag, *c.tag);
        }
    }
}

// The data goes into the XML unescaped, so callers write &amp; and &lt; themselves.
QByteArray event(const char* href, const QByteArray& data) {
    return QByteArray("<response><href>") + href +
           "</href><propstat><prop><getetag>\"x\"</getetag><C:calendar-data>" + data +
           "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
}

TEST(CaldavAnswers, TheEventsComeInTheOrderOfTheirAddressesWhateverTheServersOrder) {
    const QByteArray a = "BEGIN:VCALENDAR\r\nUID:a\r\nEND:VCALENDAR\r\n";
    const QByteArray b = "BEGIN:VCALENDAR\nUID:b\nEND:VCALENDAR";  // bare line ends, no last one
    const std::optional<QByteArray> forwards =
        ReadCalendarData(multistatus(event("/c/a.ics", a) + event("/c/b.ics", b)));
    const std::optional<QByteArray> backwards =
        ReadCalendarData(multistatus(event("/c/b.ics", b) + event("/c/a.ics", a)));
    // Text a ends with a line end and is followed directly by b; b has none, so "\r\n" is added
    // after it. Without that, the next event would continue on b's last line.
    ASSERT_TRUE(forwards.has_value());
    // XML reads every line end as a bare one.
    EXPECT_EQ(*forwards, QByteArray(a).replace("\r\n", "\n") + b + "\r\n");
    // Compares the optionals themselves, so a backwards answer without a value fails too.
    EXPECT_EQ(backwards, forwards);
}

TEST(CaldavAnswers, EscapedTextIsReadAndAnEmptyCollectionIsAnEmptyCalendar) {
    const std::optional<QByteArray> escaped =
        ReadCalendarData(multistatus(event("/c/a.ics", "SUMMARY:A &amp; B &lt;1&gt;\r\n")));
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(*escaped, QByteArray("SUMMARY:A & B <1>\n"));

    // No responses inside a proper multistatus means no events, and the result is still a complete
    // calendar.
    const std::optional<QByteArray> empty = ReadCalendarData(multistatus({}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(empty->endsWith("END:VCALENDAR\r\n"));

    // This is well-formed XML, but its root is not a multistatus; the next one has the right root
    // and breaks off inside a response.
    EXPECT_FALSE(ReadCalendarData("<html>not found</html>").has_value());
    EXPECT_FALSE(ReadCalendarData(multistatus("<response><href>")).has_value());
}

}  // namespace
