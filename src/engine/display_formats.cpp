#include "engine/display_formats.h"

#include "store/kuroba.h"

// Not built yet: the Japanese date and time texts.
QString FormatLongDate(double) { return {}; }
QString FormatClockTime(const Kuroba&, double) { return {}; }
QString FormatAlarmTime(const Kuroba&, double) { return {}; }
QString FormatMonthDayWeekday(double) { return {}; }
