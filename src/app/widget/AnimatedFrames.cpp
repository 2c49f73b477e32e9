/*
 * Decodes an animated picture into a list of still images with a matching list of delays, and maps
 * a progress value to the frame to show. The decoding calls all funnel into decodeWithDelays, so a
 * missing or unreadable asset becomes empty bytes and then empty lists. Both index functions
 * answer -1 when there are no frames, which callers must check before indexing.
 */
#include "widget/AnimatedFrames.h"

#include "core/base_theme/AssetPath.h"

#include <QBuffer>
#include <QFile>
#include <QMovie>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace core::animated_frames {

namespace {
QByteArray assetBytes(const QString &assetPath)
{
    const QString resource = assetResourcePath(assetPath);
    QFile file(resource);
    if (resource.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

QList<QImage> decodeAsset(const QString &assetPath)
{
    return decode(assetBytes(assetPath));
}

QList<QImage> decode(const QByteArray &bytes)
{
    return decodeWithDelays(bytes).images;
}

Frames decodeWithDelays(const QByteArray &bytes)
{
    // Declared before the movie that reads from it, so it is destroyed after it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer);
    Frames frames;
    if (!movie.isValid())
        return frames;
    // Stepped by hand: the widgets pace the frames on Qt's animation clock, not QMovie's timer.
    while (movie.jumpToNextFrame()) {
        const QImage frame = movie.currentImage();
        if (frame.isNull())
            break;
        frames.images.append(frame);
        const int delay = movie.nextFrameDelay();
        frames.delaysMs.append(delay > 0 ? delay : kFrameIntervalMs);
        // Stops at the last frame, since QMovie can wrap round to the first and append it again. A
        // count of 0 means the format does not report one, and the loop then relies on the jump
        // failing.
        if (movie.frameCount() > 0 && movie.currentFrameNumber() >= movie.frameCount() - 1)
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
    // With 5 frames, 0.99 gives floor(3.96) = 3; the last frame, 4, appears at 1.0.
    return qsizetype(std::floor(clamped * double(frameCount - 1)));
}

qsizetype loopFrameAt(double progress, const QList<int> &delaysMs)
{
    if (delaysMs.isEmpty())
        return -1;
    // Delays of 100, 50 and 50 total 200, so progress 0.5 lands at 100. That is not below the
    // first end, 100, but is below the second, 150, giving frame 1.
    const int total = std::accumulate(delaysMs.cbegin(), delaysMs.cend(), 0);
    const double at = std::clamp(progress, 0.0, 1.0) * total;
    int end = 0;
    for (qsizetype i = 0; i < delaysMs.size(); ++i) {
        end += delaysMs.at(i);
        if (at < end)
            return i;
    }
    // Reached at progress 1.0, where the position equals the total and lies below no end.
    return delaysMs.size() - 1;
}

} // namespace core::animated_frames
