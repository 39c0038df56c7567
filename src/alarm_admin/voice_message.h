#pragma once
#include <QString>

struct Kuroba;

// Deletes the voice recordings msgv00.wav .. msgv127.wav in the program directory that no alarm
// names any more.
void DeleteOrphanVoiceFiles(Kuroba& k);
// Records a voice message into the first free voice file; its path, or "" when declined.
QString RecordVoiceMessage(Kuroba& k);
