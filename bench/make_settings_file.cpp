// Writes a settings file for the whole-process runs with the clock's own writer:
//   make_settings_file <program directory> <record count> [<notice count>]
// The records are the generated sample table; the first rings a day from now, so that a clock
// started on the file has nothing to catch up on and nothing comes due while it is measured.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: make_settings_file <program directory> <record count> "
                     "[<notice count>]\n");
        return 2;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    const long notices = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 15;
    if (count < 1 || count > kMaxAlarms || notices < 0 || notices > 15) {
        std::fprintf(stderr, "make_settings_file: 1 to %d records, 0 to 15 notices\n", kMaxAlarms);
        return 2;
    }
    Kuroba k;
    k.ProgramDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    FillSampleState(k, static_cast<int32_t>(count), CurrentDate() + 1);
    k.board.BulletinCount = static_cast<int16_t>(notices);
    QString error;
    if (!SaveSettingsFile(k, &error)) {
        std::fprintf(stderr, "make_settings_file: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
