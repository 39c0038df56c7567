/*
 * Asks the host for top-most state; kOptionNotOnTop blocks only the switching on.
 */
#include "core/window/top_most.h"

#include "core/base/alarm_host.h"
#include "core/base/clock_options.h"
#include "core/base/kuroba.h"

void SetTopMost(Kuroba& k, bool on) {
    k.host->setTopMostWindow(on && !HasOption(k.settings.OptionFlags, kOptionNotOnTop));
}
