#include "widget/AssetPainter.h"

#include "common/style/AppTextStyles.h"
#include "core/base_theme/AssetPath.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace core {

QRectF fittedRect(const QSizeF &source, const QRectF &box, BoxFit fit)
{
    if (source.isEmpty() || fit == BoxFit::fill)
        return box;
    const QSizeF scaled = source.scaled(box.size(), fit == BoxFit::cover ? Qt::KeepAspectRatioByExpanding
                                                                         : Qt::KeepAspectRatio);
    QRectF target(QPointF(), scaled);
    target.moveCenter(box.center());
    return target;
}

void paintImage(QPainter &painter, const QImage &image, const QRectF &box, BoxFit fit)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF logical = image.deviceIndependentSize();
    painter.drawImage(fittedRect(logical, box, fit), image);
    painter.restore();
}

namespace {

// Decoded pictures by name, pixel size and tint. Rows of a list and repaints ask for the same
// few icons again and again; decoding a PNG or drawing an SVG each time costs far more than the
// painting. Bounded in kilobytes, so that a few large backgrounds cannot hold much memory.
struct RenderedAssets {
    QMutex mutex;
    QCache<QString, QImage> images{8 * 1024};
};

RenderedAssets &renderedAssets()
{
    static RenderedAssets cache;
    return cache;
}

QString renderedKey(const QString &resource, const QSize &pixels, qreal ratio, const std::optional<QColor> &tint)
{
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(resource)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(ratio)
        .arg(tint ? tint->name(QColor::HexArgb) : QString());
}

QImage drawAsset(const QString &resource, const QSize &pixels, qreal devicePixelRatio, const std::optional<QColor> &tint)
{
    QImage image;
    if (resource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(resource);
        if (!svg.isValid())
            return {};
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, fittedRect(svg.defaultSize(), QRectF(QPointF(), pixels), BoxFit::contain));
    } else {
        image = readAssetImage(resource);
        if (image.isNull())
            return {};
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (tint) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace

QImage renderAsset(const QString &assetPath, const QSizeF &logicalSize, qreal devicePixelRatio,
                   const std::optional<QColor> &tint)
{
    const QString resource = assetResourcePath(assetPath);
    const QSize pixels = (logicalSize * devicePixelRatio).toSize();
    if (resource.isEmpty() || pixels.isEmpty())
        return {};
    const QString key = renderedKey(resource, pixels, devicePixelRatio, tint);
    RenderedAssets &cache = renderedAssets();
    {
        QMutexLocker lock(&cache.mutex);
        if (const QImage *kept = cache.images.object(key))
            return *kept;
    }
    const QImage image = drawAsset(resource, pixels, devicePixelRatio, tint);
    if (!image.isNull()) {
        QMutexLocker lock(&cache.mutex);
        cache.images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    return image;
}

void paintAsset(QPainter &painter, const QString &assetPath, const QRectF &box, BoxFit fit,
                const std::optional<QColor> &tint)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = renderAsset(assetPath, box.size(), ratio, tint);
    paintImage(painter, image, box, fit);
}

QFont widgetFont(double pixelSize, int weight, bool english)
{
    QFont font = english ? AppTextStyles::english() : QFont();
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void fillRoundedRect(QPainter &painter, const QRectF &box, const QBrush &brush, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(box, radius, radius);
}

namespace {

// A gradient or pattern is fetched along each span from where the span starts, so a part of the
// card matches the whole shape's pixels only where its spans start where the shape's do: the
// rows between the corners are one span each from the left edge to the right (a plain
// rectangle as wide as the card), and the corner rows are the whole shape clipped to bands as
// wide as the card, a few rows at a time, so no band makes enough spans to be split.
void fillShadedCard(QPainter &painter, const QRect &box, const QBrush &brush, qreal radius, int corner, int scale)
{
    // The raster engine splits a fill of 96 spans or more.
    constexpr int kMostSpans = 95;
    // A plain rectangle is one span a device row, and is split over the pool too when it is tall.
    const int plainRows = std::max(1, kMostSpans / scale);
    for (int row = box.top() + corner; row < box.bottom() + 1 - corner; row += plainRows)
        painter.fillRect(QRect(box.left(), row, box.width(), std::min(plainRows, box.bottom() + 1 - corner - row)), brush);
    if (corner == 0)
        return;
    // A device row of the corners holds the full span and, at either end, one span per pixel
    // the edge crosses there (with one to spare on each side).
    const double r = radius * scale;
    const auto edgeAt = [r](double y) {
        const double d = r - std::min(y, r);
        return r - std::sqrt(std::max(0.0, r * r - d * d));
    };
    const auto spansOfRow = [&](int deviceRow) {
        const double crossed = edgeAt(deviceRow) - edgeAt(deviceRow + 1);
        return 2 * (int(std::ceil(crossed)) + 2) + 1;
    };
    // Bands counted from the card's edge inwards; the bottom corners mirror the top ones.
    std::vector<std::pair<int, int>> bands; // first row from the edge, rows
    int first = 0;
    int spans = 0;
    for (int row = 0; row < corner; ++row) {
        int rowSpans = 0;
        for (int d = 0; d < scale; ++d)
            rowSpans += spansOfRow(row * scale + d);
        if (row > first && spans + rowSpans > kMostSpans) {
            bands.emplace_back(first, row - first);
            first = row;
            spans = 0;
        }
        spans += rowSpans;
    }
    bands.emplace_back(first, corner - first);
    for (const auto &[fromEdge, rows] : bands) {
        for (const int top : {box.top() + fromEdge, box.bottom() + 1 - fromEdge - rows}) {
            painter.save();
            painter.setClipRect(QRect(box.left(), top, box.width(), rows), Qt::IntersectClip);
            fillRoundedRect(painter, QRectF(box), brush, radius);
            painter.restore();
        }
    }
}

} // namespace

void fillRoundedCard(QPainter &painter, const QRect &box, const QBrush &brush, qreal radius)
{
    const int corner = int(std::ceil(std::max<qreal>(0, radius)));
    const QTransform t = painter.deviceTransform();
    auto whole = [](qreal v) { return v == std::floor(v); };
    // Only where the card's pixels are whole device pixels do the plain rectangles land exactly
    // where the antialiased shape covers them fully. A fill of one colour stays on the painting
    // thread whatever its size: only a gradient or a pattern needs cutting.
    const bool onPixels = t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && whole(t.dx())
                          && whole(t.dy()) && t.m11() > 0 && t.m22() > 0;
    const bool cut = brush.style() != Qt::SolidPattern && brush.isOpaque() && onPixels && !box.isEmpty()
                     && 2 * corner <= std::min(box.width(), box.height());
    painter.save();
    if (cut) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        fillShadedCard(painter, box, brush, radius, corner, int(t.m22()));
    } else {
        fillRoundedRect(painter, QRectF(box), brush, radius);
    }
    painter.restore();
}

} // namespace core
