#include "platform/posted_events_drain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QThread>

namespace {

// How long the exit waits at most for a media pipeline that is still winding down.
constexpr int kStreamingEndMs = 3000;
constexpr int kThreadsStillMs = 150;

// Whether a thread of this process is a media pipeline's streaming thread: GStreamer names
// them after their element and pad ("oggdemux0:sink", "audioQueue:src").
int ThreadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

bool StreamingThreadsRun() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name.endsWith(":src") || name.endsWith(":sink")) return true;
    }
    return false;
}

}  // namespace

PostedEventsDrain::~PostedEventsDrain() {
    if (!QCoreApplication::instance()) return;
    // A deleted object may post more as it goes: a few rounds, never an endless loop.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A player that was just deleted takes its pipeline down in the background; a process that
    // exits meanwhile tears the libraries down under running threads.
    QElapsedTimer waited;
    waited.start();
    while (StreamingThreadsRun() && waited.elapsed() < kStreamingEndMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    // The threads the pipeline leaves behind (its sound server connection, a worker pool)
    // end a moment later: until the number of threads has held still for a while.
    int threads = ThreadCount();
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < kThreadsStillMs && waited.elapsed() < kStreamingEndMs) {
        QThread::msleep(10);
        const int now = ThreadCount();
        if (now != threads) still.restart();
        threads = now;
    }
}
