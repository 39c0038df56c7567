/*
 * Applies positions, sizes and colours from window descriptions to Qt widgets, using the
 * conversions in the header. Colours live in the widget's palette, so the two getters read back
 * what the setters stored there.
 */
#include "platform/twips.h"

#include <QPalette>
#include <QWidget>

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    // Each value is rounded by itself: a left of 22 twips becomes 1 pixel and a width of 23
    // becomes 2.
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                        TwipsToPixels(height));
}

void ResizeTwips(QWidget* window, int width, int height) {
    window->resize(TwipsToPixels(width), TwipsToPixels(height));
}

void SetWidgetColours(QWidget* widget, int32_t fore, int32_t back) {
    QPalette pal = widget->palette();
    const QColor f = ColorFromVb(fore);
    const QColor b = ColorFromVb(back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, f);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, b);
    widget->setPalette(pal);
    // Without this, Qt does not fill a plain child widget's background, and its parent shows
    // through.
    widget->setAutoFillBackground(true);
}

void SetWindowBackColour(QWidget* window, int32_t back) {
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, ColorFromVb(back));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
}

int32_t WidgetForeColour(const QWidget* widget) {
    return VbFromColor(widget->palette().color(QPalette::WindowText));
}

int32_t WidgetBackColour(const QWidget* widget) {
    return VbFromColor(widget->palette().color(QPalette::Window));
}
