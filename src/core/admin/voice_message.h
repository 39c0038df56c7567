#pragma once
#include <QString>

struct Kuroba;

// Voice messages are wave files ProgramDir + "msgv00.wav" .. "msgv127.wav".
inline constexpr int kVoiceFileCount = 128;
QString VoiceFilePath(const Kuroba& k, int number);

// Stops whatever the media control plays, then deletes every voice file that no alarm of the
// table (the default alarm included) names, by its full path or by its name in ProgramDir, and
// the temporary files of recordings that never finished.
void DeleteOrphanVoiceFiles(Kuroba& k);

// Records a voice message from the default audio input into the first voice file that neither
// exists nor is named by an alarm, between the questions "ただ今から録音します" (OK/Cancel) and
// "OKを押すと録音を終わります". Returns the path of the recording in the form the settings
// file keeps (StorablePath in ProgramDir), or "" when the user declined, all names are taken, or
// the device failed (the user is told why in the last two cases).
QString RecordVoiceMessage(Kuroba& k);
