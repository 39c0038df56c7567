// The memory rings leave behind: plays a sound file through the clock's media backend again and
// again, as each ring opens, plays and closes it, in a fresh process (a wave file goes to the
// wave output, a MIDI file to the synthesizer)
//   ring_memory_probe <sound file> <rings>
// Prints "rss_after_20_kb" and "rss_after_all_kb" (resident memory after the 20th and the last
// ring) and "heard" (how many rings reached the output).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "platform/qt_media_backend.h"
#include "resident_memory.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long rings = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (rings < 21) {
        std::fprintf(stderr, "usage: ring_memory_probe <sound file> <rings, over 20>\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    QtMediaBackend wave;
    long after20 = -1;
    int heard = 0;
    for (long ring = 1; ring <= rings; ++ring) {
        const MediaFault opened = wave.openPlayback(file);
        const MediaFault played = opened == MediaFault::None ? wave.play() : opened;
        if (played != MediaFault::None) {
            std::fprintf(stderr, "ring_memory_probe: ring %ld did not play (fault %d)\n", ring,
                         static_cast<int>(played));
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
