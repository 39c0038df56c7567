#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "core/base/alarm_record.h"

// The fields of an alarm a test makes, named at the call:
// MakeAlarm({.ringTime = t, .message = "会議", .repeatStep = 1}). What a test leaves out is a
// one-time alarm (it ends when it rings) with no notice, in the first group, with the default
// alarm's sound.
struct AlarmFields {
    double ringTime = 0;
    QString message;
    double repeatStep = 0;
    double weekdayMask = 0;
    std::optional<double> endTime;  // unset: the ring time
    double bulletinPeriod = 0;
    int32_t group = 0;
    QString sound;
};

inline AlarmRecord MakeAlarm(const AlarmFields& f) {
    AlarmRecord a;
    a.RingTime = f.ringTime;
    a.RepeatStep = f.repeatStep;
    a.WeekdayMask = f.weekdayMask;
    a.EndTime = f.endTime.value_or(f.ringTime);
    a.BulletinPeriod = f.bulletinPeriod;
    a.SoundFile = f.sound;
    a.Message = f.message;
    a.GroupIndex = f.group;
    return a;
}
