#include "ui/clock_window/skin_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

const QColor kFaceTop(92, 92, 92);
const QColor kFaceBottom(40, 40, 40);
const QColor kLight(150, 150, 150);
const QColor kShadow(16, 16, 16);
const QColor kGlyph(0, 255, 0);

// A raised dark plate with a one-pixel bevel.
void drawPlate(QPainter& p, const QSize& size) {
    const QRect r(QPoint(0, 0), size);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, kFaceTop);
    face.setColorAt(1, kFaceBottom);
    p.fillRect(r, face);
    p.setPen(kLight);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(kShadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A gear of eight teeth around a hole.
void drawGear(QPainter& p, QPointF centre, double outer, double inner) {
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double a0 = (i - 0.5) * std::numbers::pi / kTeeth;
        const double a1 = (i + 0.5) * std::numbers::pi / kTeeth;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF from = centre + QPointF(std::cos(a0), std::sin(a0)) * radius;
        const QPointF to = centre + QPointF(std::cos(a1), std::sin(a1)) * radius;
        if (i == 0)
            gear.moveTo(from);
        else
            gear.lineTo(from);
        gear.lineTo(to);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, inner * 0.45, inner * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(gear.subtracted(hole));
}

}  // namespace

QSize BuiltInPictureSize(SkinPicture which) {
    switch (which) {
        case SkinPicture::Set:
            return {27, 20};
        case SkinPicture::Mount:
            return {30, 20};
        case SkinPicture::Min:
            return {17, 20};
        case SkinPicture::Quit:
            return {17, 20};
    }
    return {17, 20};
}

QPixmap BuiltInPicture(SkinPicture which) {
    const QSize size = BuiltInPictureSize(which);
    QPixmap pixmap(size);
    pixmap.fill(kFaceBottom);
    QPainter p(&pixmap);
    drawPlate(p, size);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(kGlyph, 2.0, Qt::SolidLine, Qt::SquareCap);
    switch (which) {
        case SkinPicture::Set:
            drawGear(p, QPointF(13.5, 10.0), 7.0, 5.0);
            break;
        case SkinPicture::Mount:
            p.setPen(pen);
            p.drawLine(QPointF(15.0, 5.0), QPointF(15.0, 15.0));
            p.drawLine(QPointF(10.0, 10.0), QPointF(20.0, 10.0));
            break;
        case SkinPicture::Min:
            p.setPen(pen);
            p.drawLine(QPointF(5.0, 14.0), QPointF(12.0, 14.0));
            break;
        case SkinPicture::Quit:
            p.setPen(pen);
            p.drawLine(QPointF(5.0, 6.5), QPointF(12.0, 13.5));
            p.drawLine(QPointF(12.0, 6.5), QPointF(5.0, 13.5));
            break;
    }
    return pixmap;
}
