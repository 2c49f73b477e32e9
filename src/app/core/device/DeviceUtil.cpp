/*
 * Loads the application's name, version and package name from the package info channel into static
 * fields, and answers questions about device and brand. Until initAppAllInfo has finished, the
 * three texts are empty and deviceType holds the desktop value.
 */
#include "core/device/DeviceUtil.h"

#include "common/config/AppConfig.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCoreApplication>

namespace core {

namespace names = channel::names;

namespace {
constexpr int kDesktopDeviceType = 1;
}

QString DeviceUtil::appName;
QString DeviceUtil::appVersion;
QString DeviceUtil::packageName;
int DeviceUtil::deviceType = kDesktopDeviceType;

// Two steps: the first stores the texts and returns the future of getDeviceType, the second
// receives its number. A key absent from the reply leaves an empty text.
Future<void> DeviceUtil::initAppAllInfo()
{
    QObject *context = QCoreApplication::instance();
    return channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kPackageInfo), QStringLiteral("getAll"))
        .then(context,
              [](const QVariant &info) {
                  const QVariantMap map = info.toMap();
                  appName = map.value(QStringLiteral("appName")).toString();
                  appVersion = map.value(QStringLiteral("version")).toString();
                  packageName = map.value(QStringLiteral("packageName")).toString();
                  return getDeviceType();
              })
        .then(context, [](int type) { deviceType = type; });
}

// Looked up on each call, so it follows the current brand index.
QString DeviceUtil::appBrand() { return AppConfig::appBrandList.value(AppConfig::appBrandIndex()); }

Future<QString> DeviceUtil::getDeviceModel() { return Future<QString>::resolved(QStringLiteral("other")); }

Future<int> DeviceUtil::getDeviceType() { return Future<int>::resolved(kDesktopDeviceType); }

} // namespace core
