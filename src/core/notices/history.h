#pragma once
#include <QString>
#include <cstdint>

struct Kuroba;
struct ClockSettings;
class AlarmTable;

// The alarm check keeps its own ring lines to this many.
inline constexpr int kHistoryRingLimit = 100;
// The settings file counts the history lines in 16 bits.
inline constexpr int kHistoryMaxLines = 32767;
// The settings reader takes a line of at most this many bytes (code page 932).
inline constexpr int kHistoryLineMaxBytes = 1023;

// The ring line of Alarms[index]: its ring time, two spaces, the marker label and message,
// two spaces, its sound file.
QString HistoryEntryText(const AlarmTable& alarms, const ClockSettings& settings, int16_t index);

// Appends a ring line of the alarm check: when the history already holds more than 99 lines
// the oldest goes first.
void AppendRingLine(Kuroba& k, const QString& line);
// Appends a line reporting rings missed while away, without the 100-line limit; only the
// file's 16-bit count bounds it, dropping the oldest lines first.
void AppendAwayLine(Kuroba& k, const QString& line);

// `line`, cut at a character boundary so that it takes at most kHistoryLineMaxBytes in code
// page 932 and so survives the next start.
QString FitHistoryLine(const QString& line);
