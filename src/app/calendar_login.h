#pragma once
#include <QString>

struct CalendarCommand;

// For `--calendar ADDRESS --user NAME`: asks the server whether it wants a password; when it
// does, reads one line from standard input (without echo on a terminal), tries it and puts it
// into `command`. Empty when the command may go on; why not otherwise.
QString AskCalendarPassword(CalendarCommand& command, const QString& executableDir);

// Keeps the command's password in the desktop's secret store, for a command that changes the
// options file itself (no clock runs). Empty when it was kept; what to tell otherwise.
QString KeepPasswordWithoutClock(const CalendarCommand& command, const QString& executableDir);
