// The memory a wave ring leaves behind: plays a wave file through the clock's wave output again
// and again, as each ring opens, plays and closes it, in a fresh process
//   wave_ring_memory_probe <wave file> <rings>
// Prints "rss_after_20_kb" and "rss_after_all_kb" (resident memory after the 20th and the last
// ring) and "heard" (how many rings reached the output).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "platform/wave_device.h"

namespace {

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long rings = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (rings < 21) {
        std::fprintf(stderr, "usage: wave_ring_memory_probe <wave file> <rings, over 20>\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    WaveDevice wave;
    long after20 = -1;
    int heard = 0;
    for (long ring = 1; ring <= rings; ++ring) {
        if (!wave.open(file) || wave.play() != MediaFault::None) {
            std::fprintf(stderr, "wave_ring_memory_probe: ring %ld did not play\n", ring);
            return 1;
        }
        QElapsedTimer waited;
        waited.start();
        while (wave.progress().position <= 0 && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (wave.progress().position > 0) ++heard;
        wave.close();
        QCoreApplication::processEvents();
        if (ring == 20) after20 = residentKb();
    }
    std::printf("rss_after_20_kb %ld\nrss_after_all_kb %ld\nheard %d\n", after20, residentKb(),
                heard);
    return 0;
}
