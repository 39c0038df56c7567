#include "core/engine/tick_sleep.h"

#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"
#include "core/engine/tick_phase.h"
#include "core/media/media_warm_up.h"

namespace {

constexpr int64_t kMinuteMs = 60000;
constexpr double kDayMs = 86400000.0;

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A calendar is looked at every few seconds, as the shared file is, and what a fetch found is
// taken at the next tick.
bool mustKeepPace(const Kuroba& k) {
    return k.board.BulletinCount > 0 || !k.settings.SharedAlarmFile.isEmpty() ||
           !k.options.calendarSource.isEmpty() || k.AlarmHeldBack ||
           !k.host->windowCaption().isEmpty();
}

}  // namespace

int64_t SleepingTickDelayMs(const Kuroba& k, double now, int64_t nowMs) {
    if (mustKeepPace(k)) return 0;
    int64_t target = (floorDiv(nowMs, kMinuteMs) + 1) * kMinuteMs;
    if (k.AlarmCount() >= 1) {
        // Ring times are dates of the local wall clock; the sleep is shorter than a minute, so
        // their distance from now is that of the real clock.
        const double untilWarmUp =
            (k.Alarms[0].RingTime - now) * kDayMs - kMediaWarmUpLeadSeconds * 1000.0;
        if (!(untilWarmUp > 0)) return 0;
        if (untilWarmUp < static_cast<double>(target - nowMs))
            target = nowMs + static_cast<int64_t>(untilWarmUp);
    }
    // The tick standing for the even second at or after the target.
    const int64_t gridPoint = floorDiv(target + kTickGridMs - 1, kTickGridMs) * kTickGridMs;
    const int64_t delay = gridPoint + kTickLagMs - nowMs;
    return delay > DelayToNextTick(nowMs, kTickGridMs) ? delay : 0;
}
