#pragma once
#include <QByteArray>
#include <optional>

// A CalDAV calendar collection's tag: it changes whenever an event in it changes.
struct CollectionTag {
    QByteArray tag;  // the ctag, or the collection's ETag without one; may be empty
};

// Reads a PROPFIND multistatus of Depth 0: the tag, when the address is a calendar collection;
// nothing when it is not one (or the answer is no multistatus).
std::optional<CollectionTag> ReadCollectionTag(const QByteArray& multistatus);

// Reads a calendar-query REPORT's multistatus: the calendar data of every event found, one
// iCalendar text after another in the order of their addresses (an empty calendar when there
// are none); nothing when the answer cannot be read.
std::optional<QByteArray> ReadCalendarData(const QByteArray& multistatus);
