#pragma once
#include <cstdint>

struct Kuroba;

// The table holds at most this many records: loops and indices between windows are 16-bit.
inline constexpr int32_t kMaxAlarms = 32767;
inline constexpr int32_t kNoSharedGroup = 99999999;
inline constexpr int kMaxGroups = 16;

// Appends WorkAlarm to the live records. Refused (returns false, nothing changes) when the
// table already holds kMaxAlarms records.
bool AddAlarm(Kuroba& k);
// Ascending by RingTime; records with equal times keep their relative order. A table that is
// sorted but for a few records at its end is put in order without a full sort.
void SortAlarms(Kuroba& k);
// Appends an empty group name.
void AddGroup(Kuroba& k);
// Removes record `index`, moving every following record down by one place (order kept).
void RemoveAlarmAt(Kuroba& k, int32_t index);
