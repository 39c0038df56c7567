#pragma once
#include <QString>
#include <QStringList>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "support/faked_kuroba.h"

// A clock state over a FakeHost with a settable time, holding the default alarm as its last
// record, for driving the real clock tick.
struct TickingClock : FakedKuroba {
    TickingClock() {
        k.settings.OptionFlags = 1;  // 24-hour display
        host.now = at(9, 0);
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = kLastDate;
        k.WorkAlarm.EndTime = kLastDate;
        k.WorkAlarm.Message = kDefaultAlarmMessage;
        k.WorkAlarm.SoundFile = kDefaultSound;
        AddAlarm(k);
    }

    static inline const QString kDefaultAlarmMessage = QStringLiteral("#defaultbeep");
    static inline const QString kDefaultSound = QStringLiteral("/pellory/default.wav");

    // 23 October 1997 (a Thursday) at the given time, or that many days later.
    static double at(int hour, int minute, int days = 0) {
        return MakeDate(1997, 10, 23 + days) + MakeTime(hour, minute, 0);
    }

    // Adds an alarm and sorts the table. A one-time alarm unless a step and an end are given.
    AlarmRecord& add(double ring, const QString& message, double step = 0, double end = -1,
                     double bulletin = 0, int32_t group = 0, const QString& sound = {}) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = ring;
        k.WorkAlarm.RepeatStep = step;
        k.WorkAlarm.EndTime = end < 0 ? ring : end;
        k.WorkAlarm.BulletinPeriod = bulletin;
        k.WorkAlarm.Message = message;
        k.WorkAlarm.GroupIndex = group;
        k.WorkAlarm.SoundFile = sound;
        AddAlarm(k);
        SortAlarms(k);
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[i].Message == message && k.Alarms[i].RingTime == ring) return k.Alarms[i];
        return k.Alarms[0];
    }

    void tick() { Timer_Timer(k); }

    // The files the media control opened, in order: one per sound played.
    QStringList played() const {
        QStringList out;
        const QString open = QStringLiteral("openPlayback ");
        for (const QString& call : mci.backend->calls)
            if (call.startsWith(open)) out << call.mid(open.size());
        return out;
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : host.messages) out << m.message;
        return out;
    }
    QStringList board() const {
        QStringList out;
        for (int i = 0; i < k.board.BulletinCount; ++i) out << k.board.BulletinText[i];
        return out;
    }
};
