#include "store/shared_alarms.h"

#include "store/kuroba.h"

// Not built yet: the shared alarm file.
void CheckSharedAlarms(Kuroba&) {}
bool ReloadSharedAlarms(Kuroba&) { return false; }
