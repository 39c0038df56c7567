#pragma once

struct Kuroba;

// The options file of the running clock, in its write folder: read at start-up (a missing or
// damaged file gives the defaults) and written whenever an option changes.
void ReadOwnOptionsAtStart(Kuroba& k);
// Writes k.options; a failed save keeps the old file and tells the user why. A state without
// a write folder has nothing to write to.
bool SaveOwnOptions(Kuroba& k);
// Puts the options the settings dialog shows back as they were at start-up (the calendar's
// stay as they are) and writes them when that changed anything.
void RestoreOwnOptionsAtStart(Kuroba& k);
