/*
 * Shows a picture as a widget and turns mouse presses and releases into signals, so that the owner
 * decides what a click does.
 */
#include "clock_window/skin_button.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "platform/twips.h"

SkinButton::SkinButton(const QPixmap& builtIn, QWidget* parent)
    : QWidget(parent), m_picture(builtIn) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SkinButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

bool SkinButton::loadPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    // A file that cannot be decoded leaves the picture shown so far in place.
    if (image.isNull()) return false;
    setPicture(QPixmap::fromImage(image));
    return true;
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void SkinButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button());
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt gives the position in widget pixels; the signal carries twips.
    const QPointF p = event->position() * kTwipsPerPixel;
    emit released(event->button(), event->modifiers(), static_cast<float>(p.x()),
                  static_cast<float>(p.y()));
}

// A quick second click is a second press, so that fast clicking runs the command each time.
void SkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers a double click in place of the second press, so without this call the second
    // release would come without its press.
    mousePressEvent(event);
}
