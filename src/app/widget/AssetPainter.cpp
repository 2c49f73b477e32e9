#include "widget/AssetPainter.h"

#include "common/style/AppTextStyles.h"
#include "widget/AssetPath.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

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

QImage renderAsset(const QString &assetPath, const QSizeF &logicalSize, qreal devicePixelRatio,
                   const std::optional<QColor> &tint)
{
    const QString resource = assetResourcePath(assetPath);
    const QSize pixels = (logicalSize * devicePixelRatio).toSize();
    if (resource.isEmpty() || pixels.isEmpty())
        return {};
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
        image = QImage(resource);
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

} // namespace core
