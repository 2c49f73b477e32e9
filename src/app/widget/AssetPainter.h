#pragma once

// Drawing of the application's own picture assets (SVG and raster) in the shared widgets,
// with the fits the screens ask for and an optional tint that replaces the picture's colours.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace core {

enum class BoxFit { cover, contain, fill };

// Where a picture of `source` size lands in `box` for `fit` (centred).
QRectF fittedRect(const QSizeF &source, const QRectF &box, BoxFit fit);

// Draws `image` into `box` by `fit`, clipped to the box.
void paintImage(QPainter &painter, const QImage &image, const QRectF &box, BoxFit fit);

// Draws the asset at `assetPath` ("assets/...") into `box`; nothing when the asset is missing.
void paintAsset(QPainter &painter, const QString &assetPath, const QRectF &box,
                BoxFit fit = BoxFit::contain, const std::optional<QColor> &tint = std::nullopt);

// The asset rendered at `logicalSize` for a screen of `devicePixelRatio`, tinted when asked. Kept
// once rendered, so asking again for the same picture at the same size costs no decoding.
QImage renderAsset(const QString &assetPath, const QSizeF &logicalSize, qreal devicePixelRatio,
                   const std::optional<QColor> &tint = std::nullopt);

// A font of `pixelSize` and `weight`, in the English style when `english` is set (Inter
// first, the system's Chinese families behind it).
QFont widgetFont(double pixelSize, int weight = QFont::Normal, bool english = false);

// Fills `box` with `brush` as an antialiased rounded rectangle without an outline: the card,
// pill and sheet backgrounds of the shared widgets. Leaves the painter antialiased, with no pen
// and with `brush`, so the caller can draw more in the same style.
void fillRoundedRect(QPainter &painter, const QRectF &box, const QBrush &brush, qreal radius);

// Fills `box` as fillRoundedRect() does, pixel for pixel, without making the raster engine wait
// for its thread pool: it splits a gradient fill of about a hundred rows or more over Qt's pool
// and waits for it, which on a busy machine is what makes a frame late. An opaque gradient on
// whole pixels is painted in parts too small to be split (the rows between the corners as plain
// rectangles, the corner rows as the whole shape clipped to bands); a fill of one colour, which
// is never split, a see-through brush, or a painter that does not map the box onto whole pixels
// gets fillRoundedRect() itself. Either way the painter's pen, brush, hints and clip are as they
// were.
void fillRoundedCard(QPainter &painter, const QRect &box, const QBrush &brush, qreal radius);

} // namespace core
