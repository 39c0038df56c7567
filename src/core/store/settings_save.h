#pragma once
#include <QByteArray>

struct Kuroba;

// The bytes of the settings file for the state as it stands: the shared group's alarms and
// name are left out and the groups after it move down by one.
QByteArray SettingsFileBytes(const Kuroba& k);

// The bytes a save writes: the option word, window position, colours and notice count are
// brought up to date in `k` first, as for the settings file itself.
QByteArray SettingsFileBytesToSave(Kuroba& k);
