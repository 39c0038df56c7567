#pragma once
#include <QImage>
#include <QVideoSink>
#include <QWidget>

class QVideoFrame;

// The picture of a video that plays as an alarm's sound: a small window of its own, titled
// with the file name, centred and on top (above the message window rather than over it), that
// never takes the keyboard focus (the message window keeps it). It appears with the first
// picture, so a medium without one shows nothing.
class VideoWindow final : public QWidget {
public:
    explicit VideoWindow(const QString& path);

    QVideoSink* videoSink() { return &m_sink; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QVideoSink m_sink;
    QImage m_picture;
};
