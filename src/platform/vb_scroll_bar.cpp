/*
 * Keeps values negated inside QScrollBar: setTopBottom(59, 0) gives the range -59 to 0, and the
 * top reports 59.
 */
#include "platform/vb_scroll_bar.h"

VbScrollBar::VbScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int v) { emit changed(-v); });
}

void VbScrollBar::setTopBottom(int top, int bottom) {
    setRange(-top, -bottom);
}
