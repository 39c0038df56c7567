/*
 * Centres a window on its own screen, or on the primary one if it has none, and hands a clock's
 * colours to the widgets given, passing over null ones.
 */
#include "ui/widgets/window_helpers.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "core/base/alarm_host.h"
#include "ui/widgets/colours.h"

void CenterForm(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // Measured with the window's frame where it has one: on a screen 1920 wide, a 400 wide frame
    // goes 760 from the left edge.
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void ApplyClockColours(const ClockDisplay& clock, QWidget* window, QWidget* first,
                       QWidget* second) {
    for (QWidget* w : {first, second})
        if (w) SetWidgetColours(w, clock.labelForeColour(), clock.labelBackColour());
    if (window) SetWindowBackColour(window, clock.windowBackColour());
}
