#pragma once
#include <QString>

struct ClockSettings;

// "yyyy年m月d日 aaaa": 1997年10月23日 木曜日
QString FormatLongDate(double t);
// 24-hour display (bit 0 of OptionFlags): "h時nn分"; else "午前9時05分", "午後0時30分".
QString FormatClockTime(const ClockSettings& settings, double t);
// FormatLongDate, a space, FormatClockTime; "永遠に" from 9000-01-01 on.
QString FormatAlarmTime(const ClockSettings& settings, double t);
// The short pattern "m/daaa": 10/23木
QString FormatMonthDayWeekday(double t);

// The one-character weekday name, 1 = Sunday (日) .. 7 = Saturday (土); empty outside 1..7.
QString ShortWeekdayName(int weekday);
// The full weekday name, 1 = Sunday (日曜日) .. 7 = Saturday (土曜日); empty outside 1..7.
QString LongWeekdayName(int weekday);
