/*
 * Shows a video's frames in a small window that takes no focus. The window stays hidden until the
 * first usable frame arrives, because that frame decides its size; showFrame() stores each picture
 * and paintEvent() draws the latest.
 */
#include "platform/video_window.h"

#include <QFileInfo>
#include <QPainter>
#include <QVideoFrame>

#include "platform/window_helpers.h"

namespace {

// A large video is shown smaller; the window stays a notice, not a player.
constexpr QSize kLargest(640, 480);

}  // namespace

VideoWindow::VideoWindow(const QString& path)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QFileInfo(path).fileName());
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &VideoWindow::showFrame);
}

void VideoWindow::showFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    m_picture = frame.toImage();
    if (m_picture.isNull()) return;
    if (!isVisible()) {
        // Only larger pictures are scaled, keeping their shape: 1920x1080 becomes 640x360, while
        // 320x240 stays as it is.
        QSize size = m_picture.size();
        if (size.width() > kLargest.width() || size.height() > kLargest.height())
            size.scale(kLargest, Qt::KeepAspectRatio);
        setFixedSize(size);
        // Centring needs the final size, so it follows setFixedSize().
        CenterForm(this);
        show();
    }
    update();
}

void VideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}
