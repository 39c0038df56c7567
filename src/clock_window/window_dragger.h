#pragma once
#include <QPoint>
#include <QPointF>

class QWidget;

// Moves a window with the mouse from the press on. The window system does it when it can
// (QWindow::startSystemMove); otherwise the window follows the pointer by mouse deltas until
// the button is released.
class WindowDragger final {
public:
    explicit WindowDragger(QWidget* window) : m_window(window) {}

    // True when the window system took the move over.
    bool begin(QPointF globalPress);
    void track(Qt::MouseButtons buttons, QPointF globalPos);
    void end() { m_following = false; }
    bool isFollowing() const { return m_following; }

private:
    QWidget* m_window;
    bool m_following = false;
    QPoint m_offset;  // window position minus the pointer at the press
};
