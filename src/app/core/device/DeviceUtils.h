#pragma once

// Classifies the current view by its logical size: landscape when wider than tall (a square
// is portrait), a pad when the shorter side is at least 600.

#include <QSizeF>
#include <QString>

namespace core {

enum class DeviceType { phone, pad };
QString toString(DeviceType type);

enum class ScreenOrientation { portrait, landscape };

class DeviceUtils {
public:
    static ScreenOrientation getOrientation(const QSizeF &viewSize);
    static bool isLandscape(const QSizeF &viewSize);
    static DeviceType getDeviceType(const QSizeF &viewSize);
    static bool isPad(const QSizeF &viewSize);
    static bool isPhone(const QSizeF &viewSize);
};

} // namespace core
