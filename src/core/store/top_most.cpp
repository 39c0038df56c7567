/*
 * Asks the host for top-most state, which bit 0x0002 can veto.
 */
#include "core/store/top_most.h"

#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"

void SetTopMost(Kuroba& k, bool on) {
    k.host->setTopMostWindow(on && (k.settings.OptionFlags & 0x0002) == 0);
}
