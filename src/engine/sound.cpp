#include "engine/sound.h"

#include "store/kuroba.h"

// Not built yet: firing an alarm's sound and message window.
void PlayAlarmSound(Kuroba&, QString&) {}
void ShowAlarmMessage(Kuroba&, const AlarmRecord&, const QString&, const QString&) {}
