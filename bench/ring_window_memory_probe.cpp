// The memory rings leave behind as the clock rings them: the alarm check itself, with the
// alarm's sound through the media module's backend, its message window (closed after
// --window-ms, 500), the history line and the rescheduling, ring after ring in a fresh process
//   ring_window_memory_probe [--window-ms N] <wave|midi|beep|timesignal> <sound file> <rings>
// "beep" names a sound that cannot be played, so the beeps sound in its place; "timesignal"
// rings without a message window, and the next ring's sound closes the last one's. Prints
// "rss_after_20_kb", "rss_after_all_kb" and "windows" (how many message windows were shown).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench_host.h"
#include "bench_tables.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/media/media_control.h"
#include "platform/qt_beeper.h"
#include "platform/qt_media_backend.h"
#include "resident_memory.h"
#include "ui/notices/frm_message.h"

namespace {

void runEventsFor(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int usage() {
    std::fprintf(stderr,
                 "usage: ring_window_memory_probe [--window-ms N] <wave|midi|beep|timesignal> "
                 "<sound file> <rings, over 20>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int first = 1;
    int windowMs = 500;
    if (argc > 2 && std::strcmp(argv[1], "--window-ms") == 0) {
        windowMs = std::atoi(argv[2]);
        first = 3;
    }
    if (argc != first + 3) return usage();
    const QByteArray kind(argv[first]);
    const QString file = QString::fromLocal8Bit(argv[first + 1]);
    const long rings = std::strtol(argv[first + 2], nullptr, 10);
    if (rings < 21 || (kind != "wave" && kind != "midi" && kind != "beep" && kind != "timesignal"))
        return usage();

    Kuroba k;
    k.ProgramDir = QFileInfo(file).absolutePath() + QLatin1Char('/');
    k.ShippedDir = k.ProgramDir;
    k.options.desktopNotifications = false;
    k.settings.BeepOnce = 1;
    BenchHost host;
    host.now = MakeDate(2030, 1, 7) + MakeTime(9, 0, 0);
    MediaControl mci(std::make_unique<QtMediaBackend>());
    QtBeeper beeper;
    k.host.use(host);
    k.mci.use(mci);
    k.beeper.use(beeper);
    int windows = 0;
    host.messageWindow = [&](const MessageWindowContent& content) {
        ++windows;
        frmMessage window(content, host);
        QTimer::singleShot(windowMs, window.cmdClose, &QAbstractButton::click);
        window.run();
        return window.outcome();
    };

    long after20 = -1;
    for (long ring = 1; ring <= rings; ++ring) {
        AlarmRecord alarm;
        alarm.RingTime = host.now;
        alarm.EndTime = host.now;
        alarm.SoundFile = kind == "beep" ? file + QStringLiteral(".missing") : file;
        alarm.Message = kind == "timesignal" ? QStringLiteral("#timesignal正午をお知らせします")
                                             : QStringLiteral("薬を飲む 第%1回").arg(ring);
        k.Alarms.clear();
        k.Alarms.add(alarm);
        k.Alarms.add(DefaultAlarm(k.ProgramDir));
        CheckAlarms(k);
        // The clock's next ticks: the sound plays on behind the closed window.
        runEventsFor(kind == "timesignal" ? windowMs : 200);
        host.now += MakeTime(0, 1, 0);
        if (ring == 20) after20 = residentKb();
        if (ring % 50 == 0) std::fprintf(stderr, "ring_window_memory_probe: %ld rings\n", ring);
    }
    mci.Command(QStringLiteral("Close"));
    std::printf("rss_after_20_kb %ld\nrss_after_all_kb %ld\nwindows %d\n", after20, residentKb(),
                windows);
    std::fflush(stdout);
    return 0;
}
