#pragma once
#include <QPoint>
#include <QPointF>

class QWidget;

// Moves a window with the mouse from a press on. Once the pointer has left the press point by
// the drag distance, the window system takes the move over (QWindow::startSystemMove); where
// it cannot, the window follows the pointer by mouse deltas until the button is released.
// Waiting for the first real motion keeps clicks and double-clicks on the pressed label.
class WindowDragger final {
public:
    explicit WindowDragger(QWidget* window) : m_window(window) {}

    void begin(QPointF globalPress);
    void track(Qt::MouseButtons buttons, QPointF globalPos);
    void end() { m_pressed = m_following = false; }
    bool isFollowing() const { return m_following; }

private:
    QWidget* m_window;
    bool m_pressed = false;
    bool m_following = false;
    QPointF m_press;
    QPoint m_offset;  // window position minus the pointer at the press
};
