#pragma once
#include <QObject>
#include <QThread>
#include <memory>

class QVideoSink;

// The thread a video's picture sink lives in. The media framework's sink hands every picture
// over to the thread its sink belongs to and waits only a moment for the answer before it calls
// the medium broken; on the user-interface thread, a message window being built on a busy
// machine takes longer than that. Here nothing else runs, so the answer is always in time.
class VideoSinkThread final {
public:
    VideoSinkThread();
    ~VideoSinkThread();
    VideoSinkThread(const VideoSinkThread&) = delete;
    VideoSinkThread& operator=(const VideoSinkThread&) = delete;

    struct SinkDeleter {
        QObject* context;
        void operator()(QVideoSink* sink) const;
    };
    using Sink = std::unique_ptr<QVideoSink, SinkDeleter>;

    // A new sink that lives in this thread and is deleted there. Its pictures are announced
    // (videoFrameChanged) in this thread: receivers elsewhere get them queued.
    Sink makeSink();

private:
    QThread m_thread;
    QObject* m_context;  // lives in m_thread; runs what is handed to the thread
};
