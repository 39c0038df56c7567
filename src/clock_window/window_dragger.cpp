/*
 * Moves a window by the window system, or by hand when that is refused.
 */
#include "clock_window/window_dragger.h"

#include <QWidget>
#include <QWindow>

bool WindowDragger::begin(QPointF globalPress) {
    m_following = false;
    if (QWindow* handle = m_window->windowHandle(); handle && handle->startSystemMove())
        return true;
    m_following = true;
    // A window at (100, 50) pressed at (130, 60) gives (-30, -10); a pointer at (200, 100) then
    // puts it at (170, 90).
    m_offset = m_window->pos() - globalPress.toPoint();
    return false;
}

void WindowDragger::track(Qt::MouseButtons buttons, QPointF globalPos) {
    if (!m_following) return;
    if (buttons == Qt::NoButton) {
        m_following = false;
        return;
    }
    m_window->move(globalPos.toPoint() + m_offset);
}
