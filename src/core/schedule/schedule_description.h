#pragma once
#include <QString>
#include <cstdint>

class AlarmTable;
struct ClockSettings;

// One short phrase for a schedule value: "1ヶ月後からの第2,4月(曜日指定)", " 2時間30分".
// Values that cannot be a step (negative, not finite, month count beyond 16 bits) read "---",
// like a step of 0. A weekday rule leaves out a half of its mask that has no bit set.
QString DescribeSchedule(double step, double mask);
// "yy.m.daaa" (97.10.23木), or "永遠に" from 9000-01-01 on.
QString FormatShortDate(double date);
// The one-line summary of alarms[index] shown by the alarm list; empty for an index outside
// the live records.
QString DescribeAlarm(const AlarmTable& alarms, const ClockSettings& settings, int16_t index);
