#include "ui/clock_window/window_dragger.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

void WindowDragger::begin(QPointF globalPress) {
    m_pressed = true;
    m_following = false;
    m_press = globalPress;
    m_offset = m_window->pos() - globalPress.toPoint();
}

void WindowDragger::track(Qt::MouseButtons buttons, QPointF globalPos) {
    if (!m_pressed) return;
    if (buttons == Qt::NoButton) {
        end();
        return;
    }
    if (!m_following) {
        if ((globalPos - m_press).manhattanLength() < QApplication::startDragDistance()) return;
        if (QWindow* handle = m_window->windowHandle(); handle && handle->startSystemMove()) {
            end();
            return;
        }
        m_following = true;
    }
    m_window->move(globalPos.toPoint() + m_offset);
}
