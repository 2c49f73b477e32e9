#pragma once

// The application's and the device's information, read once at start-up and kept for the
// request headers ("version", "brand") and the version check.

#include "core/async/Future.h"

namespace core {

class DeviceUtil {
public:
    static QString appName;
    static QString appVersion;
    static QString packageName;
    static int deviceType;

    static Future<void> initAppAllInfo();
    static QString appBrand();
    // The model is never read from the device, whatever the consent preference holds.
    static Future<QString> getDeviceModel();
    static Future<int> getDeviceType();
};

} // namespace core
