#pragma once
#include <QString>

// The command words that the date line of the clock window carries out when they are
// written into it. Any other text (the date and compact lines the tick writes) is no command.
enum class ClockCommand { None, Setting, Mount, List, Disp, Stop, Max, Mini, Quit };

// Exact match, case and all.
ClockCommand ClockCommandOf(const QString& caption);
