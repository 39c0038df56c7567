// Reading and writing a full settings file, each against the plain cost of moving the same
// bytes: reading them into memory and walking them once, writing them with one call.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"

namespace {

// A program directory holding a settings file of a full table.
class FullSettingsFile {
public:
    // A constructor has no result to return, so a failed save or read shows as empty bytes, which
    // ok() reports; the benchmarks check it before their loops.
    FullSettingsFile() {
        k.ProgramDir = m_dir.path() + QLatin1Char('/');
        k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
        FillSampleState(k, kMaxAlarms, MakeDate(2030, 1, 1) + MakeTime(8, 30, 0));
        if (!SaveSettingsFile(k)) return;
        QFile file(k.SettingsPath);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }

    bool ok() const { return m_dir.isValid() && !bytes.isEmpty(); }
    QString path() const { return k.SettingsPath; }
    // A separate name keeps the plain write from overwriting the settings file.
    QString otherPath() const { return k.ProgramDir + QStringLiteral("plain.bin"); }

    Kuroba k;
    QByteArray bytes;

private:
    // Removes the directory and the files in it when the object is destroyed, so runs leave
    // nothing behind.
    QTemporaryDir m_dir;
};

// Each round loads into a fresh Kuroba. Building it, checking the record count and destroying it
// happen while the timer is paused, so the load alone is measured.
void BM_LoadSettingsFile(benchmark::State& state) {
    FullSettingsFile file;
    if (!file.ok()) return state.SkipWithError("the settings file could not be written");
    for (auto _ : state) {
        state.PauseTiming();
        auto k = std::make_unique<Kuroba>();
        k->ProgramDir = file.k.ProgramDir;
        k->SettingsPath = file.path();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadOwnSettingsFile(*k));
        state.PauseTiming();
        if (k->AlarmCount() != kMaxAlarms) state.SkipWithError("the file did not read back whole");
        k.reset();
        state.ResumeTiming();
    }
    // The rate is based on the file's size, as in the other three benchmarks, so their figures
    // compare directly.
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
}
BENCHMARK(BM_LoadSettingsFile)->Unit(benchmark::kMillisecond);

// The baseline for loading: opening, reading and closing the file are timed along with one pass
// over its bytes.
void BM_ReadAndWalkBytes(benchmark::State& state) {
    FullSettingsFile file;
    if (!file.ok()) return state.SkipWithError("the settings file could not be written");
    for (auto _ : state) {
        QFile in(file.path());
        if (!in.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot open");
        const QByteArray bytes = in.readAll();
        unsigned sum = 0;
        for (const char c : bytes) sum = sum * 31 + static_cast<unsigned char>(c);
        // Without a use of the sum the compiler could drop the walk over the bytes.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
}
BENCHMARK(BM_ReadAndWalkBytes)->Unit(benchmark::kMillisecond);

// Saves the same unchanged state to the same path every round, so from the first round on it
// replaces an existing file.
void BM_SaveSettingsFile(benchmark::State& state) {
    FullSettingsFile file;
    if (!file.ok()) return state.SkipWithError("the settings file could not be written");
    for (auto _ : state) {
        if (!SaveSettingsFile(file.k)) return state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
}
BENCHMARK(BM_SaveSettingsFile)->Unit(benchmark::kMillisecond);

// The baseline for saving: it writes the very bytes the settings writer produced, truncating the
// file each round.
void BM_WriteBytesOnce(benchmark::State& state) {
    FullSettingsFile file;
    if (!file.ok()) return state.SkipWithError("the settings file could not be written");
    for (auto _ : state) {
        QFile out(file.otherPath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return state.SkipWithError("cannot create");
        }
        if (out.write(file.bytes) != file.bytes.size()) return state.SkipWithError("short write");
        // Closing inside the timed part flushes whatever QFile still buffers, so the cost of
        // handing over the bytes is counted.
        out.close();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
}
BENCHMARK(BM_WriteBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
