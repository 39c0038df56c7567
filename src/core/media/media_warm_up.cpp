/*
 * Decides from the first alarm's ring time and the suffix of its sound file how much of the media
 * backend to start ahead of the ring.
 */
#include "core/media/media_warm_up.h"

#include "core/base/kuroba.h"
#include "core/base/media_backend.h"

bool NextAlarmRingsSoon(const Kuroba& k, double now) {
    if (k.AlarmCount() <= 0 || k.Alarms.empty()) return false;
    constexpr double kLeadDays = kMediaWarmUpLeadSeconds / 86400.0;
    // Both sides are in days, 90 seconds being about 0.00104; an overdue alarm gives a negative
    // difference and passes.
    return k.Alarms[0].RingTime - now <= kLeadDays;
}

bool NextAlarmNeedsOnlyAudioOutput(const Kuroba& k) {
    if (k.AlarmCount() <= 0 || k.Alarms.empty()) return true;
    // An alarm without a sound of its own plays the default alarm's.
    QString file = k.Alarms[0].SoundFile;
    // The default alarm is the last record.
    if (file.isEmpty()) file = k.Alarms.back().SoundFile;
    return file.isEmpty() || file.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

bool NextAlarmPlaysMidi(const Kuroba& k) {
    if (k.AlarmCount() <= 0 || k.Alarms.empty()) return false;
    QString file = k.Alarms[0].SoundFile;
    if (file.isEmpty()) file = k.Alarms.back().SoundFile;
    for (const char* suffix : {".mid", ".midi", ".kar", ".rmi"})
        if (file.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
    return false;
}

void WarmUpBeforeNextAlarm(const Kuroba& k, double now, MediaBackend& backend) {
    if (!NextAlarmRingsSoon(k, now)) return;
    // An empty name counts as audio output only; an .mp3 matches neither test and gets the full
    // warm-up.
    if (NextAlarmNeedsOnlyAudioOutput(k))
        backend.warmUpAudioOutput();
    else if (NextAlarmPlaysMidi(k))
        backend.warmUpMidi();
    else
        backend.warmUp();
}
