#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/store/startup.h"
#include "support/alarm_fields.h"
#include "support/fake_host.h"
#include "support/faked_kuroba.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"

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

    // Adds an alarm and sorts the table; returns the added record in its place.
    AlarmRecord& add(const AlarmFields& fields) {
        k.WorkAlarm = MakeAlarm(fields);
        AddAlarm(k);
        SortAlarms(k);
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[i].Message == fields.message && k.Alarms[i].RingTime == fields.ringTime)
                return k.Alarms[i];
        return k.Alarms[0];
    }

    void tick() { Timer_Timer(k); }

    // Start-up's catch-up: the program's own loop over the clock tick. Returns the ticks run.
    int64_t catchUp() {
        k.StartupCatchUp = true;
        return RunStartupCatchUp(k, Timer_Timer);
    }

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
