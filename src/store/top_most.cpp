/*
 * Asks the host for a topmost window unless option bit 0x0002 forbids it.
 */
#include "store/top_most.h"

#include "engine/alarm_host.h"
#include "store/kuroba.h"

void SetTopMost(Kuroba& k, bool on) {
    if (!k.host) return;
    k.host->setTopMostWindow(on && (k.OptionFlags & 0x0002) == 0);
}
