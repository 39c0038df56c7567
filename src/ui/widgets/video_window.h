#pragma once
#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

// The picture of a video that plays as an alarm's sound: a small window of its own, titled
// with the file name, centred and on top (above the message window rather than over it), that
// never takes the keyboard focus (the message window keeps it). It appears with the first
// picture, so a medium without one shows nothing.
class VideoWindow final : public QWidget {
public:
    // Shows what `sink` receives; the sink may live in another thread and must outlive the
    // window's use of it (it is left alone once the window is gone).
    VideoWindow(const QString& path, QVideoSink* sink);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QImage m_picture;
};
