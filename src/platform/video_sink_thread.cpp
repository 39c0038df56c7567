/*
 * Creates and deletes video sinks inside a thread of their own by running blocking calls on
 * m_context. Every Sink must be gone before this object, because its deleter needs the context and
 * a running event loop.
 */
#include "platform/video_sink_thread.h"

#include <QVideoSink>

VideoSinkThread::VideoSinkThread() : m_context(new QObject) {
    m_thread.setObjectName(QStringLiteral("video sink"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

VideoSinkThread::~VideoSinkThread() {
    m_thread.quit();
    m_thread.wait();
    // Its thread has ended: nothing else can touch it now.
    delete m_context;
}

VideoSinkThread::Sink VideoSinkThread::makeSink() {
    QVideoSink* sink = nullptr;
    // Blocking keeps the captured local valid; a call from the sink thread itself would deadlock.
    QMetaObject::invokeMethod(
        m_context, [&sink] { sink = new QVideoSink; }, Qt::BlockingQueuedConnection);
    return Sink(sink, SinkDeleter{m_context});
}

void VideoSinkThread::SinkDeleter::operator()(QVideoSink* sink) const {
    QMetaObject::invokeMethod(
        context, [sink] { delete sink; }, Qt::BlockingQueuedConnection);
}
