// Rescheduling an alarm that was due long ago: the occurrences passed over are reported to a
// sink that does nothing, so only the recurrence itself is measured.
#include <benchmark/benchmark.h>

#include "bench_tables.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/recurrence.h"

namespace {

class NullSink final : public MissedAlarmSink {
public:
    void IntervalRingsMissed(Kuroba&, int64_t rings) override { total += rings; }
    void OccurrenceMissed(Kuroba&) override { ++total; }
    int64_t total = 0;
};

const double kNow = MakeDate(2030, 1, 1) + MakeTime(9, 0, 0);

void runCatchUp(benchmark::State& state, const AlarmRecord& alarm, int64_t fewestMissed) {
    Kuroba k;
    const AlarmRecord last = DefaultAlarm(QStringLiteral("/opt/ペロリー/"));
    NullSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        k.Alarms = {alarm, last};
        sink.total = 0;
        state.ResumeTiming();
        CatchUpMissedAlarms(k, kNow, sink);
    }
    // The successor must lie after now, and the passed occurrences must have been seen.
    if (k.AlarmCount() != 3 || !(k.Alarms[2].RingTime > kNow) || sink.total < fewestMissed) {
        state.SkipWithError("the alarm was not rescheduled past now");
    }
    state.counters["missed"] = static_cast<double>(sink.total);
}

AlarmRecord pastAlarm(double ringTime, double step, double mask = 0) {
    AlarmRecord a = SampleAlarm(0, ringTime);
    a.Message = QStringLiteral("朝の体操");
    a.RepeatStep = step;
    a.WeekdayMask = mask;
    a.EndTime = MakeDate(9998, 11, 30);
    return a;
}

void BM_CatchUpEveryMinute30Years(benchmark::State& state) {
    const AlarmRecord a = pastAlarm(MakeDate(2000, 1, 1) + MakeTime(9, 0, 0), MakeTime(0, 1, 0));
    runCatchUp(state, a, int64_t{30} * 365 * 1440);
}
BENCHMARK(BM_CatchUpEveryMinute30Years)->Unit(benchmark::kMicrosecond);

// Monday to Friday of every week: the densest weekday rule the editor writes.
void BM_CatchUpWeekdays50Years(benchmark::State& state) {
    const double mondayToFriday = 0x3E + (0x1F << 7);
    const AlarmRecord a = pastAlarm(MakeDate(1980, 1, 1) + MakeTime(8, 30, 0), 401, mondayToFriday);
    runCatchUp(state, a, int64_t{50} * 52 * 5 - 100);
}
BENCHMARK(BM_CatchUpWeekdays50Years)->Unit(benchmark::kMicrosecond);

void BM_CatchUpMonthly100Years(benchmark::State& state) {
    const AlarmRecord a = pastAlarm(MakeDate(1930, 1, 31) + MakeTime(7, 0, 0), 512);
    // The 31st carries into the 3rd of the next month once, then stays there.
    runCatchUp(state, a, int64_t{100} * 12 - 2);
}
BENCHMARK(BM_CatchUpMonthly100Years)->Unit(benchmark::kMicrosecond);

}  // namespace
