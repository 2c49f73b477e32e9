#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace core {

// The frames of an animated picture asset (WebP or GIF, read by QMovie through Qt's image
// plugins) and the paces they play at.
namespace animated_frames {

// A play-through that ignores the file's own timing shows every frame about 40 ms.
inline constexpr int kFrameIntervalMs = 40;

struct Frames {
    QList<QImage> images;
    // How long each frame stays, as the file says (kFrameIntervalMs where it says nothing).
    QList<int> delaysMs;
};

// Every frame of the asset, in order; empty when the asset is missing or not a picture.
QList<QImage> decodeAsset(const QString &assetPath);
QList<QImage> decode(const QByteArray &bytes);
Frames decodeWithDelays(const QByteArray &bytes);

// How long a play-through of `frameCount` frames lasts at the fixed pace.
int durationMs(qsizetype frameCount);

// The frame shown at `progress` (0 to 1) of the play-through: floor(progress × (count − 1)).
qsizetype frameIndexAt(double progress, qsizetype frameCount);

// The frame shown at `progress` (0 to 1) of one loop whose frames last `delaysMs` each.
qsizetype loopFrameAt(double progress, const QList<int> &delaysMs);

} // namespace animated_frames

} // namespace core
