#include "PaintedContrast.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
    glyph->setGraphicsEffect(nullptr);

    const qreal ratio = with.devicePixelRatio();
    const QRect area(glyph->mapTo(window, QPoint(0, 0)) * ratio, glyph->size() * ratio);
    const QRect box = area.intersected(with.rect());
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            best = std::max(best, contrast(with.pixel(x, y), without.pixel(x, y)));
    return best;
}

} // namespace testsupport
