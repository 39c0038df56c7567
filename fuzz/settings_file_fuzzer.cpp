// libFuzzer target: any bytes as the settings file, the shared alarm file or an addition file,
// followed by what the clock does with the records and a save and re-read that must agree.
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/settings_round_trip.h"

// Qt's warnings about odd paths taken from the input (a NUL inside a file name) would drown
// the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One scratch directory for the whole run; every input overwrites its files.
    static QTemporaryDir scratch;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::string difference =
        ExerciseSettingsInput(SplitSettingsFuzzInput(input), scratch.path());
    if (!difference.empty()) {
        std::fprintf(stderr, "settings round trip: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
