#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace core {

// The frames of an animated picture asset (WebP or GIF, through Qt's image plugins) and the
// fixed pace they play at: every frame is shown about 40 ms, 25 a second, whatever frame
// durations the file itself carries.
namespace animated_frames {

inline constexpr int kFrameIntervalMs = 40;

// Every frame of the asset, in order; empty when the asset is missing or not a picture.
QList<QImage> decodeAsset(const QString &assetPath);
QList<QImage> decode(const QByteArray &bytes);

// How long a play-through of `frameCount` frames lasts.
int durationMs(qsizetype frameCount);

// The frame shown at `progress` (0 to 1) of the play-through: floor(progress × (count − 1)).
qsizetype frameIndexAt(double progress, qsizetype frameCount);

} // namespace animated_frames

} // namespace core
