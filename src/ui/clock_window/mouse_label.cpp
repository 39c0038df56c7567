#include "ui/clock_window/mouse_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

MouseLabel::MouseLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
}

void MouseLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button(), event->globalPosition());
}

void MouseLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit moved(event->buttons(), event->globalPosition());
}

void MouseLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->button(), event->globalPosition());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void MouseLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void MouseLabel::setElided(bool elided) {
    m_elided = elided;
    update();
}

QString MouseLabel::shownText() const {
    if (!m_elided) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void MouseLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shown);
}
