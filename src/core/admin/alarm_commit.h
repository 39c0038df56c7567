#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "core/base/alarm_record.h"

struct Kuroba;

// The record a new alarm starts from at `now`: the next whole minute (23:59:40 gives 0:00 of
// the next day), ringing once, group 0, no message, and the default alarm's sound when that is
// a path (it holds a separator), else no sound file.
AlarmRecord NewAlarmRecord(const Kuroba& k, double now);

// The longest text the settings file reads back, in code page 932 bytes.
inline constexpr int kMaxStoredTextBytes = 1023;

// Why `text` cannot be kept in the settings file as it is (characters outside code page 932,
// or longer than kMaxStoredTextBytes), as a message naming `field`; empty when it can.
QString UnstorableTextReason(const QString& text, const QString& field);

// Where `record` is in the table now, the default alarm included, preferring `hint`; nothing
// when no live record equals it.
[[nodiscard]] std::optional<int32_t> FindRecord(const Kuroba& k, const AlarmRecord& record,
                                                int32_t hint);

// Stores `edited` over the record that was opened for editing, wherever sorting has moved it
// meanwhile, then sorts the table. False (nothing changes) when no live record equals
// `opened` any more.
bool StoreEditedAlarm(Kuroba& k, int32_t index, const AlarmRecord& opened,
                      const AlarmRecord& edited);
// Appends `record` as a new alarm and sorts the table; false when the table is full.
bool StoreNewAlarm(Kuroba& k, const AlarmRecord& record);
