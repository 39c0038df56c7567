#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "support/alarm_fields.h"
#include "support/qstring_printer.h"
#include "support/table_messages.h"

// Fills a Kuroba with named groups, alarms on consecutive days of January 2030 at 9:00, and the
// default alarm at the end, the way start-up leaves the table.
struct AlarmSpec {
    const char* message;
    int group;
};

inline double DayAt(int day, int hour = 9, int minute = 0) {
    return MakeDate(2030, 1, day) + MakeTime(hour, minute, 0);
}

// A one-time record of these tables: its sound is named after its message unless it names one.
inline AlarmRecord MakeRecord(AlarmFields fields) {
    if (fields.sound.isEmpty())
        fields.sound = QStringLiteral("/sounds/") + fields.message + QStringLiteral(".wav");
    return MakeAlarm(fields);
}

inline AlarmRecord DefaultAlarm() {
    AlarmRecord d = MakeRecord({.ringTime = MakeDate(9999, 12, 31) + MakeTime(23, 59, 59),
                                .message = QStringLiteral("#defaultbeep")});
    d.SoundFile = QStringLiteral("/prog/default.wav");
    return d;
}

inline void FillTable(Kuroba& k, const QStringList& groups, std::initializer_list<AlarmSpec> alarms,
                      int sharedGroup = -1) {
    k.Groups = groups;
    k.settings.SharedGroupIndex = sharedGroup < 0 ? kNoSharedGroup : sharedGroup;
    k.Alarms.clear();
    int day = 1;
    for (const AlarmSpec& s : alarms) {
        k.WorkAlarm = MakeRecord(
            {.ringTime = DayAt(day++), .message = QString::fromUtf8(s.message), .group = s.group});
        AddAlarm(k);
    }
    k.WorkAlarm = DefaultAlarm();
    AddAlarm(k);
}

// The messages of the live records in table order, and the group of each.
inline QStringList Messages(const Kuroba& k) {
    return AlarmMessages(k);
}

inline int GroupOf(const Kuroba& k, const QString& message) {
    for (int32_t i = 0; i < k.AlarmCount(); ++i)
        if (k.Alarms[static_cast<size_t>(i)].Message == message)
            return k.Alarms[static_cast<size_t>(i)].GroupIndex;
    return -100;
}
