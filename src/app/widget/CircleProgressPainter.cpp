/*
 * Strokes the full track and then the arc on one circle, restoring the painter's state afterwards.
 */
#include "widget/CircleProgressPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace core {

QRectF CircleProgressPainter::circleRect(double side)
{
    // A side of 60 gives radius 26; a side under 8 would go negative and is held at zero.
    const double radius = std::max(0.0, side / 2 - kStrokeWidth);
    const double centre = side / 2;
    return QRectF(centre - radius, centre - radius, 2 * radius, 2 * radius);
}

int CircleProgressPainter::spanAngle16() const
{
    const double clamped = std::clamp(m_progress, 0.0, 1.0);
    // A progress of 0.25 gives -1440, a quarter turn clockwise; values above 1 stop at one full
    // turn.
    return -int(std::lround(clamped * 360 * 16));
}

void CircleProgressPainter::paint(QPainter &painter, double side) const
{
    const QRectF circle = circleRect(side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kTrackColor, kStrokeWidth));
    painter.drawEllipse(circle);
    if (spanAngle16() != 0) {
        painter.setPen(QPen(kProgressColor, kStrokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(circle, startAngle16(), spanAngle16());
    }
    painter.restore();
}

} // namespace core
