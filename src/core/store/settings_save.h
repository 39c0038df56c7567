#pragma once
#include <QByteArray>

struct Kuroba;

// The bytes of the settings file for the state as it stands: the shared group's alarms and
// name are left out and the groups after it move down by one.
QByteArray SettingsFileBytes(const Kuroba& k);
