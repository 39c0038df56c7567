// What the first sound of a run costs, cold and after the warm-up that runs shortly before the
// next alarm. In a fresh process each time:
//   first_sound_probe [--warm] <folder with the multimedia module> <wave file>
// Prints "play_returned_ms" (how long the UI thread is held by Close, Open and Play, module load
// included when cold) and "first_sound_ms" (from the Open to the medium's position moving, that
// is, sound reaching the output). With --warm the backend is warmed up and left a second to
// settle before the measured Open.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/media/media_control.h"
#include "platform/lazy_media_backend.h"
#include "platform/multimedia_module.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int first = 1;
    const bool warm = argc > 1 && std::strcmp(argv[1], "--warm") == 0;
    if (warm) ++first;
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: first_sound_probe [--warm] <module folder> <wave file>\n");
        return 2;
    }
    const QString moduleDir = QString::fromLocal8Bit(argv[first]);
    auto lazy = std::make_unique<LazyMediaBackend>(
        [moduleDir] { return LoadMultimediaBackend(moduleDir); });
    LazyMediaBackend& backend = *lazy;
    MediaControl mci(std::move(lazy));
    if (warm) {
        // Warmed up as the clock does for the next alarm: a MIDI file readies the synthesizer.
        if (QString::fromLocal8Bit(argv[first + 1]).endsWith(QLatin1String(".mid")))
            backend.warmUpMidi();
        else
            backend.warmUp();
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }

    QElapsedTimer clock;
    clock.start();
    mci.FileName = QString::fromLocal8Bit(argv[first + 1]);
    mci.Command(QStringLiteral("Close"));
    mci.Command(QStringLiteral("Open"));
    mci.Command(QStringLiteral("Play"));
    const double returned = clock.nsecsElapsed() / 1e6;
    if (mci.Error() != 0) {
        std::fprintf(stderr, "first_sound_probe: %s\n", qPrintable(mci.ErrorMessage()));
        return 1;
    }
    double heard = -1;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (mci.Position() > 0 || clock.elapsed() > 10000) {
            if (mci.Position() > 0) heard = clock.nsecsElapsed() / 1e6;
            QCoreApplication::quit();
        }
    });
    poll.start();
    app.exec();
    if (heard < 0) {
        std::fprintf(stderr, "first_sound_probe: the sound did not start within 10 s\n");
        return 1;
    }
    std::printf("play_returned_ms %.1f\nfirst_sound_ms %.1f\n", returned, heard);
    return 0;
}
