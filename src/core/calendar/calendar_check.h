#pragma once
#include <QString>

struct Kuroba;

// The update alarm's message when the calendar changed.
inline const QString kCalendarUpdatedMessage = QStringLiteral("カレンダーが更新されました");
// How far ahead the calendar's reminders are worked out, in days.
inline constexpr int kCalendarDaysAhead = 35;

// Where the last good copies of calendars are kept, in the user's cache folder: one file per
// source, named after this one.
QString CalendarCacheFile();

// Start-up: reads the options file at `optionsPath` (the calendar's source and the time up to
// which its reminders have rung) and, when a calendar is set, reads it at once, before the
// catch-up, so that reminders missed while the clock was off ring once.
void StartCalendar(Kuroba& k, const QString& optionsPath, const QString& cachePath);

// Runs at the end of every clock tick. Looks at the calendar every few seconds off the
// user-interface thread, and takes what a look found: a changed calendar replaces the group's
// reminders and posts one "カレンダーが更新されました" alarm; a failure is told once and the
// reminders read before keep ringing; once a day the reminders are worked out again. A source
// that was removed takes the group away. Keeps the time up to which reminders have rung in the
// options file. True when the table changed.
bool CheckCalendar(Kuroba& k);

// Sets the calendar's source (an empty one removes it) and its user and writes the options
// file; the next tick reads the new calendar. False, with the reason, when the options file could
// not be written.
bool SetCalendarSource(Kuroba& k, const QString& source, const QString& user, QString* error);
