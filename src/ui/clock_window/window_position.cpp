#include "ui/clock_window/window_position.h"

#include <QGuiApplication>

bool WindowPosition::PlatformReports() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
