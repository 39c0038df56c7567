#pragma once
#include <QString>

struct Kuroba;

// Reads one file of the settings-file format. Whether it is the settings file, the shared
// alarm file or an addition file follows from comparing `path` with SettingsPath and
// SharedAlarmFile. When the settings file is missing, `path` (and SettingsPath) change to the
// initial file "national.kra" in the same directory. Never fails towards its caller.
void LoadSettingsFile(Kuroba& k, QString& path);

// Writes the settings file "zanbel.ini" in the program directory, atomically: the old file
// stays whole until the new one is complete. Returns false with a Japanese description in
// `error` when it could not be written.
bool SaveSettingsFile(Kuroba& k, QString* error = nullptr);
