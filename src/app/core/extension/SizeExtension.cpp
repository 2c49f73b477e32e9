/*
 * Converts design units by multiplying them with the current factors of the shared
 * `ScreenAdaptation`. The two-value methods first choose by window shape and then use the same
 * scaling. Nothing is cached here, so a length taken before a resize has to be asked for again.
 */
#include "core/extension/SizeExtension.h"

#include "core/device/ScreenAdaptation.h"

namespace core {

namespace {

const ScreenAdaptation &layer() { return ScreenAdaptation::instance(); }

double pick(double landscape, double portrait)
{
    return SizeExtension::isLandscapeWindow() ? landscape : portrait;
}

} // namespace

bool SizeExtension::isLandscapeWindow()
{
    const QSizeF size = layer().windowSize();
    return layer().hasWindow() && size.width() > size.height();
}

double SizeExtension::w(double length) { return length * layer().scaleWidth(); }
double SizeExtension::h(double length) { return length * layer().scaleHeight(); }
double SizeExtension::r(double length) { return length * layer().scaleRadius(); }

// In a 1668 x 1112 window with an 834 x 556 design size, dw(100, 60) picks 100 and doubles it to
// 200.
double SizeExtension::dw(double landscape, double portrait) { return w(pick(landscape, portrait)); }
double SizeExtension::dh(double landscape, double portrait) { return h(pick(landscape, portrait)); }
double SizeExtension::dr(double landscape, double portrait) { return r(pick(landscape, portrait)); }

double SizeExtension::fs(double size) { return r(size); }

} // namespace core
