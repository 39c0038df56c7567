#pragma once
#include <QString>
#include <cstdint>

#include "core/base/alarm_record.h"

struct Kuroba;

// A full, realistic state for the figures: Japanese messages, sound paths and group names,
// a mix of one-time and repeating rules, a full history and notice board.

// Record `i` of a generated table; its ring time is `ringTime`.
AlarmRecord SampleAlarm(int32_t i, double ringTime);

// Fills `k` with `count` live records in ring-time order, the first at `firstRing`, the last
// being the default alarm; eight groups, 100 history lines and 15 notices. ProgramDir is left
// alone.
void FillSampleState(Kuroba& k, int32_t count, double firstRing);

// The default alarm as start-up creates it, with its sound in `programDir`.
AlarmRecord DefaultAlarm(const QString& programDir);
