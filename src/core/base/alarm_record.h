#pragma once
#include <QString>
#include <cstdint>

// One alarm. The fields keep the order in which the settings file stores them.
struct AlarmRecord {
    double RingTime = 0;        // the next time the alarm rings; the table is ordered on it
    double RepeatStep = 0;      // the repetition rule (a schedule value)
    double WeekdayMask = 0;     // weekday rules: bits 0..6 weekdays, 7..11 occurrences
    double EndTime = 0;         // the last moment the alarm may ring; year 9000+ = for ever
    double BulletinPeriod = 0;  // how long the message stays on the notice board; 0 = never
    QString SoundFile;          // empty = the default alarm's sound
    QString Message;            // may start with a marker (core/base/sound_markers.h)
    int32_t GroupIndex = 0;     // index into Groups

    bool operator==(const AlarmRecord&) const = default;
};
