/*
 * Renders the glyph's window twice, with the glyph and with it transparent, and returns the
 * greatest contrast between matching pixels.
 */
#include "PaintedContrast.h"

#include "ColourCheck.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace testsupport {

namespace {

QImage renderWindow(QWidget *window)
{
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

double paintedContrast(QWidget *glyph)
{
    QWidget *window = glyph->window();
    const QImage with = renderWindow(window);
    // Invisible without leaving the layout, so nothing else moves.
    auto *hidden = new QGraphicsOpacityEffect(glyph);
    hidden->setOpacity(0.0);
    glyph->setGraphicsEffect(hidden);
    const QImage without = renderWindow(window);
    // Removing the effect also deletes it and makes the glyph visible again.
    glyph->setGraphicsEffect(nullptr);

    const qreal ratio = with.devicePixelRatio();
    // Widget coordinates become image pixels: at ratio 2, a 10x10 glyph at (5, 5) covers 20x20
    // pixels from (10, 10).
    const QRect area(glyph->mapTo(window, QPoint(0, 0)) * ratio, glyph->size() * ratio);
    const QRect box = area.intersected(with.rect());
    // Stays 1 when the box is empty or no pixel differs.
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            best = std::max(best, contrastRatio(with.pixel(x, y), without.pixel(x, y)));
    return best;
}

} // namespace testsupport
