#include "ui/clock_window/skin_button.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/twips.h"

SkinButton::SkinButton(const QPixmap& builtIn, QWidget* parent)
    : QWidget(parent), m_picture(builtIn) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SkinButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    if (m_held) m_pictureChangedWhileHeld = true;
    update();
}

bool SkinButton::loadPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    setPicture(QPixmap::fromImage(image));
    return true;
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!looksPressed()) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    // Sunken, as a pressed bitmap would show it: the picture a pixel down and right, its own
    // raised edge covered by a border dark at the top and left, light at the bottom and right.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawPixmap(1, 1, m_picture);
    const int r = width() - 1;
    const int b = height() - 1;
    const QColor shadows[] = {QColor(16, 16, 16), QColor(48, 48, 48)};
    for (int i = 0; i < 2; ++i) {
        painter.setPen(shadows[i]);
        painter.drawLine(i, i, r - i, i);
        painter.drawLine(i, i, i, b - i);
    }
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(1, b, r, b);
    painter.drawLine(r, 1, r, b);
}

void SkinButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    m_held = true;
    m_pictureChangedWhileHeld = false;
    emit pressed(event->button());
    update();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Raised again before the command runs, which may open a window.
    m_held = false;
    update();
    const QPointF p = event->position() * kTwipsPerPixel;
    emit released(event->button(), event->modifiers(), static_cast<float>(p.x()),
                  static_cast<float>(p.y()));
}

// A quick second click is a second press, so that fast clicking runs the command each time.
void SkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}
