#pragma once

// Turns the learner's cropped photo into the avatar JPEG: the shorter side capped at 1024 px,
// then falling qualities, then ever smaller squares, until the bytes fit the avatar limit.

#include <QByteArray>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

namespace usercenter {

struct AvatarLimits {
    static constexpr qint64 kMaxPickedBytes = 5'242'880;
    static constexpr qint64 kMaxAvatarBytes = 204'800;
    static constexpr int kMaxShorterSide = 1024;
    static constexpr int kMinShrinkWidth = 256;
    // Each shrink keeps 7/10 of the width, in whole numbers so that halves round up exactly.
    static constexpr int kShrinkTenths = 7;
    static constexpr int kLastResortQuality = 5;
    static constexpr int kFallbackMaxSide = 512;
    static constexpr int kFallbackQuality = 40;
    static constexpr int kUnresizedQuality = 10;
    static inline const QList<int> kFirstQualities{92, 82, 72, 62, 52, 42, 32, 22};
    static inline const QList<int> kShrinkQualities{50, 35, 20, 10};
};

// Encodes an image as JPEG at a quality; nothing when the encoding fails.
using JpegEncoder = std::function<std::optional<QByteArray>(const QImage &image, int quality)>;

std::optional<QByteArray> encodeJpeg(const QImage &image, int quality);

// The size after the first scaling (rounded half away from zero); unchanged up to 1024 px.
QSize firstScaledSize(const QSize &size);

// The avatar bytes of an upright image. The result may still exceed kMaxAvatarBytes (the
// last-resort and fallback encodings); the caller refuses it then. Throws when even the last
// fallback encoding fails.
QByteArray compressAvatar(const QImage &upright, const JpegEncoder &encode = encodeJpeg);

} // namespace usercenter
