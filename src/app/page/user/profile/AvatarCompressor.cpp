/*
 * Brings an avatar picture under the byte limit by trial encodings. compressAvatar runs the
 * ladder, which lowers the quality first and the dimensions second. An exception there, as opposed
 * to a result that is merely too big, starts the fallback from the untouched upright image. The
 * encoder is handed down through these steps, so a caller can replace encodeJpeg.
 */
#include "page/user/profile/AvatarCompressor.h"

#include <QBuffer>

#include <cmath>
#include <stdexcept>

namespace usercenter {

namespace {

bool fits(const QByteArray &bytes)
{
    // The limit is inclusive: exactly 204800 bytes still fits.
    return bytes.size() <= AvatarLimits::kMaxAvatarBytes;
}

// The first encoding along the ladder that fits.
std::optional<QByteArray> firstFitting(const QImage &image, const QList<int> &qualities, const JpegEncoder &encode)
{
    for (int quality : qualities) {
        const auto bytes = encode(image, quality);
        if (!bytes)
            throw std::runtime_error("jpeg encoding failed");
        if (fits(*bytes))
            return bytes;
    }
    // An empty result means that no quality was small enough, which sends the ladder on to a
    // smaller size; a failed encoding throws instead.
    return std::nullopt;
}

QImage resized(const QImage &image, const QSize &size)
{
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        throw std::runtime_error("image resize failed");
    return scaled;
}

QByteArray ladder(const QImage &upright, const JpegEncoder &encode)
{
    QImage image = upright;
    const QSize first = firstScaledSize(image.size());
    if (first != image.size())
        image = resized(image, first);
    if (auto bytes = firstFitting(image, AvatarLimits::kFirstQualities, encode))
        return *bytes;
    while (image.width() > AvatarLimits::kMinShrinkWidth) {
        // Adding 5 before the division rounds to the nearest whole number. From a 1024 px square
        // the sides run 717, 502, 351 and 246, where the loop ends because 246 is not above 256.
        // The side comes from the width alone, so the picture is expected to be square.
        const int side = (image.width() * AvatarLimits::kShrinkTenths + 5) / 10;
        image = resized(image, QSize(side, side));
        if (auto bytes = firstFitting(image, AvatarLimits::kShrinkQualities, encode))
            return *bytes;
    }
    const auto last = encode(image, AvatarLimits::kLastResortQuality);
    if (!last)
        throw std::runtime_error("jpeg encoding failed");
    return *last;
}

// Makes one square of at most 512 px and, if resizing or encoding it fails, encodes the picture
// once at its full size. Neither result is measured against the byte limit.
QByteArray fallback(const QImage &upright, const JpegEncoder &encode)
{
    const int side = std::min({upright.width(), upright.height(), AvatarLimits::kFallbackMaxSide});
    try {
        if (const auto bytes = encode(resized(upright, QSize(side, side)), AvatarLimits::kFallbackQuality))
            return *bytes;
    } catch (const std::exception &) {
    }
    if (const auto bytes = encode(upright, AvatarLimits::kUnresizedQuality))
        return *bytes;
    throw std::runtime_error("avatar encoding failed");
}

} // namespace

std::optional<QByteArray> encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "JPG", quality))
        return std::nullopt;
    return bytes;
}

QSize firstScaledSize(const QSize &size)
{
    const int shorter = std::min(size.width(), size.height());
    if (shorter <= AvatarLimits::kMaxShorterSide)
        return size;
    // For 3000 x 2000 the factor is 1024 / 2000 = 0.512, which gives 1536 x 1024.
    const double factor = double(AvatarLimits::kMaxShorterSide) / shorter;
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

QByteArray compressAvatar(const QImage &upright, const JpegEncoder &encode)
{
    try {
        return ladder(upright, encode);
    } catch (const std::exception &) {
        return fallback(upright, encode);
    }
}

} // namespace usercenter
