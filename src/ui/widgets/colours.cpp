/*
 * Colours widgets through their palettes, which also serve as the only store of those colours.
 * SetWidgetColours() writes the WindowText and Window roles among others, and WidgetForeColour()
 * and WidgetBackColour() read these two back as 0x00BBGGRR numbers.
 */
#include "ui/widgets/colours.h"

#include <QPalette>
#include <QWidget>

void SetWidgetColours(QWidget* widget, int32_t fore, int32_t back) {
    QPalette pal = widget->palette();
    const QColor f = ColorFromVb(fore);
    const QColor b = ColorFromVb(back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, f);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, b);
    // Must follow the loops above: setColor() without a group writes the disabled group too and
    // would undo the dimming.
    const QColor dimmed = DimmedColour(fore, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, dimmed);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, int32_t fore) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, ColorFromVb(fore));
    widget->setPalette(pal);
}

void SetCheckBoxColours(QWidget* box, int32_t fore, int32_t back) {
    SetWidgetColours(box, fore, back);
    // The style draws the square in Base with the mark in Text.
    QPalette pal = box->palette();
    // Replaces two of the roles SetWidgetColours() has just set, so it has to come after that
    // call.
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::Text, DimmedColour(kVbBlack, kVbWhite));
    box->setPalette(pal);
}

QColor DimmedColour(int32_t fore, int32_t back) {
    const QColor f = ColorFromVb(fore);
    const QColor b = ColorFromVb(back);
    // Integer mean of each channel: white on dark grey gives (255 + 64) / 2 = 159.
    return QColor((f.red() + b.red()) / 2, (f.green() + b.green()) / 2, (f.blue() + b.blue()) / 2);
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
