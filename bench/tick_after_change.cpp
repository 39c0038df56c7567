// How late the clock's tick comes behind its even second when the state changed just before,
// with a full table (32767 records) and the recovery file being kept: the clock's own tick
// timer (aligned as the clock aligns it), the real keeper writing into a temporary folder, and
// a change made at a random moment between two ticks. Prints one "lateness_ms N" line per
// round and "change_ms N" (what the change itself took) for information.
//   tick_after_change [rounds]
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <random>

#include "bench_tables.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/recovery_keeper.h"
#include "core/engine/tick_phase.h"
#include "core/store/startup.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    QTemporaryDir dir;
    Kuroba k;
    FillSampleState(k, kMaxAlarms, MakeDate(2031, 1, 1));
    FixStartupPaths(k, dir.path());
    RecoveryKeeper keeper(k);
    keeper.start();

    std::mt19937 random(42);
    std::uniform_int_distribution<int> phase(0, kTickGridMs - 1);
    int done = 0;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    QTimer change;
    change.setSingleShot(true);
    change.setTimerType(Qt::PreciseTimer);
    int ticksToMeasure = 0;  // the two ticks after a change: the write falls before one of them
    int64_t latest = 0;

    const auto armTick = [&] {
        tick.start(DelayToNextTick(QDateTime::currentMSecsSinceEpoch(), kTickGridMs));
    };
    QObject::connect(&change, &QTimer::timeout, [&] {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // A registration: the new alarm comes first, so the whole table moves.
        k.Alarms.removeAt(0);
        k.WorkAlarm = SampleAlarm(done, MakeDate(2030, 1, 1) + done * 0.001);
        AddAlarm(k);
        SortAlarms(k);
        std::printf("change_ms %lld\n",
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - before));
        ticksToMeasure = 2;
        latest = 0;
    });
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Behind the even second this tick stands for (ticks are due kTickLagMs after it).
        int64_t since = (now - kTickLagMs) % kTickGridMs;
        if (since > kTickGridMs / 2) since -= kTickGridMs;
        if (ticksToMeasure > 0) {
            latest = std::max<int64_t>(latest, since);
            if (--ticksToMeasure == 0) {
                std::printf("lateness_ms %lld\n", static_cast<long long>(latest));
                std::fflush(stdout);
                if (++done >= rounds) {
                    keeper.stop();
                    QCoreApplication::quit();
                    return;
                }
            }
        }
        armTick();
        // The next change comes at a random moment between two ticks, once the write that
        // followed the last one is done.
        if (!change.isActive() && ticksToMeasure == 0 && keeper.filesWritten() > done)
            change.start(phase(random));
    });
    armTick();
    return QCoreApplication::exec();
}
