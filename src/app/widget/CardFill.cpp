#include "widget/CardFill.h"

#include "widget/AssetPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace core {

void fillRoundedCard(QPainter &painter, const QRect &box, const QColor &colour, qreal radius)
{
    const int corner = int(std::ceil(std::max<qreal>(0, radius)));
    const QTransform t = painter.deviceTransform();
    auto whole = [](qreal v) { return v == std::floor(v); };
    // Only where the card's pixels are whole device pixels do the plain rectangles land exactly
    // where the antialiased shape covers them fully.
    const bool onPixels = t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && whole(t.dx())
                          && whole(t.dy()) && t.m11() > 0 && t.m22() > 0;
    if (colour.alpha() != 255 || !onPixels || box.isEmpty() || 2 * corner > std::min(box.width(), box.height())) {
        painter.save();
        fillRoundedRect(painter, QRectF(box), colour, radius);
        painter.restore();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Everything outside the corner squares is covered whole by the rounded shape.
    painter.fillRect(QRect(box.left() + corner, box.top(), box.width() - 2 * corner, box.height()), colour);
    painter.fillRect(QRect(box.left(), box.top() + corner, corner, box.height() - 2 * corner), colour);
    painter.fillRect(QRect(box.right() + 1 - corner, box.top() + corner, corner, box.height() - 2 * corner), colour);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The whole shape each time, clipped to one corner: its edge pixels come out as the whole
    // shape gives them.
    const QSize square(corner, corner);
    for (const QPoint &at : {box.topLeft(), QPoint(box.right() + 1 - corner, box.top()),
                             QPoint(box.left(), box.bottom() + 1 - corner),
                             QPoint(box.right() + 1 - corner, box.bottom() + 1 - corner)}) {
        if (corner == 0)
            break;
        painter.save();
        painter.setClipRect(QRect(at, square), Qt::IntersectClip);
        painter.drawRoundedRect(QRectF(box), radius, radius);
        painter.restore();
    }
    painter.restore();
}

} // namespace core
