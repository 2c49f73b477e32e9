/*
 * Turns a view size into an orientation and a phone or pad class without keeping state; the yes/no
 * helpers compare the results of the two classifying methods, so each threshold lives in one
 * place.
 */
#include "core/device/DeviceUtils.h"

#include <algorithm>

namespace core {

namespace {
constexpr double kPadShortestSide = 600;
}

QString toString(DeviceType type)
{
    return type == DeviceType::pad ? QStringLiteral("DeviceType.pad") : QStringLiteral("DeviceType.phone");
}

ScreenOrientation DeviceUtils::getOrientation(const QSizeF &viewSize)
{
    return viewSize.width() > viewSize.height() ? ScreenOrientation::landscape : ScreenOrientation::portrait;
}

bool DeviceUtils::isLandscape(const QSizeF &viewSize)
{
    return getOrientation(viewSize) == ScreenOrientation::landscape;
}

DeviceType DeviceUtils::getDeviceType(const QSizeF &viewSize)
{
    // Testing the shorter side keeps the class the same when the view turns: 844 x 390 and 390 x
    // 844 both give phone, 1024 x 768 gives pad.
    return std::min(viewSize.width(), viewSize.height()) >= kPadShortestSide ? DeviceType::pad : DeviceType::phone;
}

bool DeviceUtils::isPad(const QSizeF &viewSize) { return getDeviceType(viewSize) == DeviceType::pad; }
bool DeviceUtils::isPhone(const QSizeF &viewSize) { return getDeviceType(viewSize) == DeviceType::phone; }

} // namespace core
