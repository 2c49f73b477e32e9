/*
 * Builds the burst's particle outlines as paths measured from the origin, with the random choices
 * drawing on one shared generator and the latest choice remembered for `lastShapeKind`.
 */
#include "ParticleShapes.h"

#include <cmath>
#include <numbers>

namespace reader {

namespace {
std::mt19937 &generator()
{
    static std::mt19937 random(std::random_device{}());
    return random;
}
int &lastKind()
{
    static int kind = 0;
    return kind;
}
} // namespace

QPainterPath drawStar(const QSizeF &size)
{
    const double w = size.width();
    const double r = w / 2;
    // Only the width counts. For width 10 the centre is (5, 5), with tips at radius 5 and notches
    // at radius 2.
    const double inner = r / 2.5;
    const double step = 2 * std::numbers::pi / 5;
    QPainterPath path;
    path.moveTo(w, r);
    // The small margin stops accumulated rounding from adding a sixth point.
    for (double a = 0; a < 2 * std::numbers::pi - 1e-9; a += step) {
        path.lineTo(r + r * std::cos(a), r + r * std::sin(a));
        path.lineTo(r + inner * std::cos(a + step / 2), r + inner * std::sin(a + step / 2));
    }
    path.closeSubpath();
    return path;
}

QPainterPath drawLine(const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    path.moveTo(0.5 * w, h);
    path.cubicTo(0.1 * w, 0.7 * h, 0.8 * w, 0.6 * h, 0.6 * w, 0.4 * h);
    // The first control point continues the previous curve's end direction, so the two join
    // smoothly; the path stays open.
    path.cubicTo(0.4 * w, 0.2 * h, 0.9 * w, 0.1 * h, 0.7 * w, 0);
    return path;
}

QPainterPath drawRectangle(const QSizeF &size, int n)
{
    QPainterPath path;
    // n = 0 gives a tenth of the width, n = 5 six tenths.
    path.addRect(0, 0, size.width() * (n + 1) / 10.0, size.height());
    return path;
}

QPainterPath drawRectangle(const QSizeF &size)
{
    return drawRectangle(size, std::uniform_int_distribution<int>(0, 5)(generator()));
}

QPainterPath randomShape(const QSizeF &size)
{
    const int kind = std::uniform_int_distribution<int>(0, 3)(generator());
    lastKind() = kind;
    switch (kind) {
    case 0: return drawStar(size);
    case 1:
    case 2: return drawLine(size);
    default: return drawRectangle(size);
    }
}

int lastShapeKind() { return lastKind(); }

} // namespace reader
