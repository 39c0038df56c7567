// One clock tick with nothing due over a full table: what the clock does every two seconds.
#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "ui/clock_window/frm_kuroba.h"

namespace {

void BM_TimerTimerNothingDue(benchmark::State& state) {
    Kuroba k;
    BenchHost host;
    k.host.use(host);
    host.now = MakeDate(2030, 1, 1) + MakeTime(8, 0, 0);
    // The first alarm lies years ahead, so however many ticks run, none comes due.
    FillSampleState(k, kMaxAlarms, host.now + 3650);
    k.StartupCatchUp = false;
    Timer_Timer(k);
    const double tick = 2.0 / 86400;
    for (auto _ : state) {
        host.now += tick;  // the clock labels change once a minute, as they do for real
        Timer_Timer(k);
    }
    if (k.AlarmCount() != kMaxAlarms || host.messagesShown != 0) {
        state.SkipWithError("an alarm rang: the figure measured the wrong thing");
    }
}
BENCHMARK(BM_TimerTimerNothingDue)->Unit(benchmark::kMicrosecond);

// The same through the real clock window (not shown) and the real clock: the labels are
// QLabels, the time is read from the system.
void BM_TimerTimerClockWindow(benchmark::State& state) {
    Kuroba k;
    frmKuroba clock(k);
    FillSampleState(k, kMaxAlarms, CurrentDate() + 3650);
    k.StartupCatchUp = false;
    Timer_Timer(k);
    for (auto _ : state) Timer_Timer(k);
    if (k.AlarmCount() != kMaxAlarms) state.SkipWithError("an alarm rang");
}
BENCHMARK(BM_TimerTimerClockWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
