#pragma once
#include <QString>

// Whether a calendar source is an address on the network rather than a file.
bool IsCalendarAddress(const QString& source);

// Why an address cannot be a calendar source, in Japanese; empty when it can: https:// to any
// server, http:// only to this machine (nothing else would keep the calendar from others on
// the way).
QString CalendarAddressProblem(const QString& source);
