#pragma once

// Backgrounds of large cards painted so that a frame does not wait on other threads.

#include <QColor>
#include <QRect>

class QPainter;

namespace core {

// Fills `box` as core::fillRoundedRect() does, pixel for pixel, for a card of one opaque colour
// on whole pixels: the plain rectangles between the corners, then the four antialiased corners
// alone. An antialiased fill over about a hundred rows is split by the raster engine over Qt's
// thread pool and waited for; on a busy machine that wait is what makes a card's frame late,
// while plain rectangles and small corners stay on the painting thread. A see-through colour or
// a painter that does not map the box onto whole pixels gets fillRoundedRect() itself. Either
// way the painter's pen, brush, hints and clip are as they were.
void fillRoundedCard(QPainter &painter, const QRect &box, const QColor &colour, qreal radius);

} // namespace core
