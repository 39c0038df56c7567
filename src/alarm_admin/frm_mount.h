#pragma once
#include <QDialog>
#include <cstdint>

struct Kuroba;

// Registers a new alarm (index -1) or changes Alarms[index]; true when the user registered.
// Not built yet.
bool CommitAlarm(Kuroba& k, int16_t index);
