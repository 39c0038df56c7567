/*
 * Turns Qt's scroll bar round by keeping negated numbers inside and negating them again in the
 * signal. Focus is drawn over the bar after the normal painting.
 */
#include "ui/widgets/vb_scroll_bar.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

VbScrollBar::VbScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int v) { emit changed(-v); });
}

void VbScrollBar::setTopBottom(int top, int bottom) {
    // Top 59 and bottom 0 become the range -59 to 0: the minimum, at the upper end, stands for 59.
    setRange(-top, -bottom);
}

void VbScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    // Some styles draw no focus rectangle at all: a dotted frame makes sure one shows.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
