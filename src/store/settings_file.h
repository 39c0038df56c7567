#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

struct Kuroba;

// Reads one file of the settings-file format. Whether it is the settings file, the shared
// alarm file or an addition file follows from comparing `path` with SettingsPath and
// SharedAlarmFile. When the settings file is missing, `path` (and SettingsPath) change to the
// initial file "national.kra" in the same directory. Never fails towards its caller: a damaged
// or short file yields the fields it holds whole, and no record that was not read in full.
// After the settings file the group list always has group 0. The window parts (layout,
// colours, position, the next-alarm line) are skipped when `k.host` is null.
void LoadSettingsFile(Kuroba& k, QString& path);

// Reads the shared alarm file from `bytes`, its content read off the user-interface thread,
// exactly as LoadSettingsFile reads SharedAlarmFile; `modified` is the file's time.
void LoadSharedAlarmBytes(Kuroba& k, const QByteArray& bytes, const QDateTime& modified);

// Writes the settings file "zanbel.ini" in the program directory, atomically: the old file
// stays whole until the new one is complete. Returns false with a Japanese description in
// `error` when it could not be written. The option word, window position, colours and notice
// count are brought up to date in `k` first, whether or not the write succeeds.
bool SaveSettingsFile(Kuroba& k, QString* error = nullptr);
