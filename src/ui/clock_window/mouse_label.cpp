#include "ui/clock_window/mouse_label.h"

#include <QMouseEvent>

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
