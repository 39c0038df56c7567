// Sorting after the usual change: one alarm added to a full, sorted table.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

// state.range(0): 0 = the new alarm rings before every other (it moves to the front, the
// farthest move), 1 = it rings in the middle of the table.
void BM_SortAfterAddAlarm(benchmark::State& state) {
    Kuroba k;
    const double first = MakeDate(2030, 1, 1);
    FillSampleState(k, kMaxAlarms - 1, first);
    const double middle = k.Alarms[k.AlarmCount() / 2].RingTime + 1.0 / 86400;
    k.WorkAlarm = SampleAlarm(99999, state.range(0) == 0 ? first - 1 : middle);
    const AlarmRecord added = k.WorkAlarm;
    for (auto _ : state) {
        state.PauseTiming();
        k.WorkAlarm = added;
        if (!AddAlarm(k)) return state.SkipWithError("AddAlarm refused the record");
        state.ResumeTiming();
        SortAlarms(k);
        state.PauseTiming();
        const auto at = std::find(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount(), added);
        if (at == k.Alarms.begin() + k.AlarmCount()) return state.SkipWithError("record lost");
        if (!std::is_sorted(k.Alarms.begin(), at + 1,
                            [](const auto& a, const auto& b) { return a.RingTime < b.RingTime; })) {
            return state.SkipWithError("the table is not in order");
        }
        RemoveAlarmAt(k, static_cast<int32_t>(at - k.Alarms.begin()));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortAfterAddAlarm)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
