#include "alarm_admin/voice_message.h"

#include "store/kuroba.h"

// Not built yet: voice recording.
void DeleteOrphanVoiceFiles(Kuroba&) {}
QString RecordVoiceMessage(Kuroba&) {
    return {};
}
