#pragma once

// The particle shapes of the celebration burst: a star, a curved line or a rectangle.

#include <QPainterPath>
#include <QSizeF>

#include <random>

namespace reader {

QPainterPath drawStar(const QSizeF &size);
QPainterPath drawLine(const QSizeF &size);
// Width (n + 1) / 10 of the size's width for a random n from 0 to 5.
QPainterPath drawRectangle(const QSizeF &size);
QPainterPath drawRectangle(const QSizeF &size, int n);
// Star, line, line or rectangle, picked uniformly.
QPainterPath randomShape(const QSizeF &size);
// Which of the four entries `randomShape` picked last: 0 star, 1 and 2 line, 3 rectangle.
int lastShapeKind();

} // namespace reader
