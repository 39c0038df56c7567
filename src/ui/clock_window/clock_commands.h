#pragma once
#include <QKeySequence>
#include <QString>

// The command words that the date line of the clock window carries out when they are
// written into it. Any other text (the date and compact lines the tick writes) is no command.
enum class ClockCommand { None, Setting, Mount, List, Disp, Stop, Max, Mini, Quit };

// Exact match, case and all.
ClockCommand ClockCommandOf(const QString& caption);
// The word that runs `command` (empty for None).
QString ClockCommandWord(ClockCommand command);
// The key that runs `command` in the clock window, shown beside its item of the pop-up menu;
// empty for the commands without one.
QKeySequence ClockCommandShortcut(ClockCommand command);
