#pragma once

#include <QSize>

#include <optional>

namespace core {

// The size a downloaded picture is decoded at, so that a large picture never takes more
// memory than the pixels it is drawn on. Only one side is ever set: the other follows from
// the picture's own aspect ratio.
struct DecodeSize {
    std::optional<int> width;
    std::optional<int> height;

    bool operator==(const DecodeSize &other) const = default;

    // The size to hand to the decoder for a picture of `original` size: the set side, never
    // larger than the picture itself, the other side in proportion. Invalid when the
    // picture is to be decoded as it is.
    QSize scaledFor(const QSize &original) const;
};

// Largest side a picture is ever decoded at, in device pixels.
inline constexpr int kMaxDecodeSide = 1600;

// The decode size of a network image. `width`/`height` are the view's own lengths when it
// has them; `allowedWidth`/`allowedHeight` the space its parent gives it (either may be
// infinite). A width that resolves wins; otherwise the height is tried.
DecodeSize decodeSizeFor(std::optional<double> width, double allowedWidth,
                         std::optional<double> height, double allowedHeight,
                         double devicePixelRatio);

// One side in device pixels: nothing for an infinite, NaN or non-positive length;
// otherwise length × ratio rounded up and kept between 1 and kMaxDecodeSide.
std::optional<int> resolveDecodeSide(double logicalLength, double devicePixelRatio);

} // namespace core
