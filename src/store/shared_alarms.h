#pragma once
struct Kuroba;

// Re-reads the shared alarm file when its modification time is later than SharedFileTime.
void CheckSharedAlarms(Kuroba& k);
// Removes the shared alarms and reads the shared file again; true when any was removed.
bool ReloadSharedAlarms(Kuroba& k);
