#pragma once
#include <QString>

struct Kuroba;
struct AlarmRecord;

// Starts the alarm's sound and returns at once. An empty `file` is replaced by the default
// alarm's sound. Falls back to the associated program or to the speaker.
void PlayAlarmSound(Kuroba& k, QString& file);
// Shows the message window for `alarm` modally; returns when it has closed. A ring without a
// note (one that is rescheduled, not held back) offers snooze and a desktop notification: the
// result is the minutes the user chose with 再通知, 0 when the window was closed otherwise.
// With the repeat option on, the alarm's sound plays again and again until the window closes.
int ShowAlarmMessage(Kuroba& k, const AlarmRecord& alarm, const QString& text, const QString& note);

// Messages of this many UTF-16 units or more go into the text box of the message window.
inline constexpr int kTextBoxMessageLength = 22;
// Beeps in a row when a sound cannot be played and BeepOnce is not 1.
inline constexpr int kFallbackBeeps = 51;
