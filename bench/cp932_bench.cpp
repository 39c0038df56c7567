// Decoding the texts of a full table, through the table made at build time and through iconv
// with one converter kept for every text (the way a whole file was read before).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <QByteArray>
#include <QList>

#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/cp932.h"

namespace {

// Three records in a row give five texts: three messages and two sound paths, as every third
// record has no sound.
QList<QByteArray> tableTexts() {
    QList<QByteArray> texts;
    for (int32_t i = 0; i < kMaxAlarms; ++i) {
        const AlarmRecord a = SampleAlarm(i, MakeDate(2030, 1, 1));
        for (const QString& text : {a.Message, a.SoundFile})
            if (!text.isEmpty()) texts.append(EncodeCp932(text));
    }
    return texts;
}

const QList<QByteArray>& texts() {
    // Built on the first call and kept until exit, so both benchmarks decode the same bytes.
    static const QList<QByteArray> all = tableTexts();
    return all;
}

void BM_DecodeTableTextsWithTable(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a decode whose result is unused.
        for (const QByteArray& bytes : texts()) benchmark::DoNotOptimize(DecodeCp932Table(bytes));
    }
}
BENCHMARK(BM_DecodeTableTextsWithTable)->Unit(benchmark::kMillisecond);

void BM_DecodeTableTextsWithIconv(benchmark::State& state) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    for (auto _ : state) {
        for (const QByteArray& bytes : texts()) {
            char16_t out[2048];
            // The iconv signature wants a non-const pointer, though it only advances it and leaves
            // the input bytes alone.
            char* in = const_cast<char*>(bytes.constData());
            size_t inLeft = static_cast<size_t>(bytes.size());
            char* outPtr = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof out;
            iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            // Null buffers return the converter to its initial state, so nothing carries over into
            // the next text.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(QString(reinterpret_cast<const QChar*>(out),
                                             static_cast<qsizetype>((sizeof out - outLeft) / 2)));
        }
    }
    iconv_close(cd);
}
BENCHMARK(BM_DecodeTableTextsWithIconv)->Unit(benchmark::kMillisecond);

}  // namespace
