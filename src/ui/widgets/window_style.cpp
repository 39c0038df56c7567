#include "ui/widgets/window_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QStyleOption>
#include <QWidget>

namespace {

bool isDark(const QColor& c) {
    return c.lightness() < 128;
}

// The colour behind a control: its own back colour, which it shares with its window unless it
// paints one of its own.
QColor backOf(const QStyleOption* option, const QWidget* widget) {
    if (widget) return widget->palette().color(widget->backgroundRole());
    return option->palette.color(QPalette::Window);
}

// A scroll bar of a list or text box (inside a scroll area's frame), not a control of its own.
bool belongsToAList(const QWidget* widget) {
    if (!qobject_cast<const QScrollBar*>(widget)) return false;
    const QWidget* container = widget->parentWidget();
    return container && qobject_cast<const QAbstractScrollArea*>(container->parentWidget());
}

}  // namespace

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect && isDark(backOf(option, widget))) {
        painter->save();
        painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar && belongsToAList(widget)) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            QStyleOptionSlider desktop(*bar);
            desktop.palette = QApplication::palette();
            QProxyStyle::drawComplexControl(control, &desktop, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void InstallWindowStyle() {
    QApplication::setStyle(new WindowStyle(QApplication::style()->name()));
}
