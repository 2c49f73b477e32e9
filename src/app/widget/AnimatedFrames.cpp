#include "widget/AnimatedFrames.h"

#include "widget/AssetPath.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace core::animated_frames {

QList<QImage> decodeAsset(const QString &assetPath)
{
    const QString resource = assetResourcePath(assetPath);
    QFile file(resource);
    if (resource.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll());
}

QList<QImage> decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QList<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        frames.append(frame);
        if (!reader.canRead())
            break;
    }
    return frames;
}

int durationMs(qsizetype frameCount)
{
    return int(frameCount) * kFrameIntervalMs;
}

qsizetype frameIndexAt(double progress, qsizetype frameCount)
{
    if (frameCount <= 0)
        return -1;
    const double clamped = std::clamp(progress, 0.0, 1.0);
    return qsizetype(std::floor(clamped * double(frameCount - 1)));
}

} // namespace core::animated_frames
