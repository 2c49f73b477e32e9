/*
 * Turns a view's length and pixel ratio into one capped decode side, then fits a picture's real
 * size to that side, never enlarging it.
 */
#include "widget/ImageDecodeSize.h"

#include <algorithm>
#include <cmath>

namespace core {

std::optional<int> resolveDecodeSide(double logicalLength, double devicePixelRatio)
{
    if (!std::isfinite(logicalLength) || !(logicalLength > 0))
        return std::nullopt;
    const double device = std::ceil(logicalLength * devicePixelRatio);
    if (!std::isfinite(device))
        return kMaxDecodeSide;
    return static_cast<int>(std::clamp(device, 1.0, double(kMaxDecodeSide)));
}

DecodeSize decodeSizeFor(std::optional<double> width, double allowedWidth,
                         std::optional<double> height, double allowedHeight,
                         double devicePixelRatio)
{
    // A width that is set but zero or infinite resolves to nothing and goes straight on to the
    // height; allowedWidth stands in only for an absent width.
    if (auto side = resolveDecodeSide(width.value_or(allowedWidth), devicePixelRatio))
        return DecodeSize{side, std::nullopt};
    return DecodeSize{std::nullopt, resolveDecodeSide(height.value_or(allowedHeight), devicePixelRatio)};
}

QSize DecodeSize::scaledFor(const QSize &original) const
{
    if (original.isEmpty())
        return {};
    if (width && *width < original.width()) {
        // A 4000×3000 picture at width 1600 gets 3000 × 1600 / 4000 = 1200; the floor of 1 keeps a
        // very flat picture from rounding to an empty size.
        const int h = std::max(1, int(std::lround(double(original.height()) * *width / original.width())));
        return QSize(*width, h);
    }
    if (height && *height < original.height()) {
        const int w = std::max(1, int(std::lround(double(original.width()) * *height / original.height())));
        return QSize(w, *height);
    }
    return {};
}

} // namespace core
