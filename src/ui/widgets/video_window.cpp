#include "ui/widgets/video_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QVideoFrame>
#include <QVideoSink>

#include "ui/widgets/window_helpers.h"

namespace {

// A large video is shown smaller; the window stays a notice, not a player.
constexpr QSize kLargest(640, 480);
constexpr int kGap = 8;  // pixels between the picture and the message window

// Centred, but never over the message window (also centred): the message and its close button
// stay in sight, the picture goes above them when there is room.
void PlaceCentred(QWidget* window) {
    CenterForm(window);
    const QWidget* message = QApplication::activeModalWidget();
    if (!message || !message->isVisible()) return;
    const QRect mine = window->frameGeometry();
    const QRect theirs = message->frameGeometry();
    if (!mine.intersects(theirs)) return;
    const int top = theirs.top() - kGap - mine.height();
    const QRect screen = message->screen() ? message->screen()->geometry() : QRect();
    if (top >= screen.top()) window->move(mine.left(), top);
}

}  // namespace

VideoWindow::VideoWindow(const QString& path, QVideoSink* sink)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QFileInfo(path).fileName());
    // Queued when the sink lives in another thread: the picture is shown here.
    connect(sink, &QVideoSink::videoFrameChanged, this, &VideoWindow::showFrame);
}

void VideoWindow::showFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    m_picture = frame.toImage();
    if (m_picture.isNull()) return;
    if (!isVisible()) {
        QSize size = m_picture.size();
        if (size.width() > kLargest.width() || size.height() > kLargest.height())
            size.scale(kLargest, Qt::KeepAspectRatio);
        setFixedSize(size);
        PlaceCentred(this);
        show();
    }
    update();
}

void VideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}
