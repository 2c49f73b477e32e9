/*
 * Registers three small stateless services: facts about the computer, facts about the application,
 * and opening web pages in the desktop's browser. The handlers read their values from Qt when a
 * call arrives, so application properties set after registration still show up. Each one answers
 * within the call and turns down method names it does not know.
 */
#include "DeviceInfoService.h"
#include "PackageInfoService.h"
#include "UrlLauncherService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSysInfo>
#include <QUrl>

namespace host {

using namespace core::channel;

// The system facts come from QSysInfo, while isPhysicalDevice is a constant and involves no
// detection of virtual machines.
void DeviceInfoService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(
        names::methods(registrar->name()), [](const MethodCall &call, const MethodResult &result) {
            if (call.method != QLatin1String("getInfo"))
                return result.notImplemented();
            result.success(QVariantMap{
                {QStringLiteral("model"), QSysInfo::prettyProductName()},
                {QStringLiteral("os"), QSysInfo::productType()},
                {QStringLiteral("osVersion"), QSysInfo::productVersion()},
                {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
                {QStringLiteral("architecture"), QSysInfo::currentCpuArchitecture()},
                {QStringLiteral("isPhysicalDevice"), true}});
        });
}

// Name, desktop file name and version are whatever the application has set on Qt's application
// object by the time of the call. The build number is fixed at "1".
void PackageInfoService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(
        names::methods(registrar->name()), [](const MethodCall &call, const MethodResult &result) {
            if (call.method != QLatin1String("getAll"))
                return result.notImplemented();
            result.success(QVariantMap{
                {QStringLiteral("appName"), QCoreApplication::applicationName()},
                {QStringLiteral("packageName"), QGuiApplication::desktopFileName()},
                {QStringLiteral("version"), QCoreApplication::applicationVersion()},
                {QStringLiteral("buildNumber"), QStringLiteral("1")}});
        });
}

bool UrlLauncherService::isLaunchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme alone is not enough: "http:page" has the right scheme but no host, so it is
    // refused, as are mailto: and file: URLs.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void UrlLauncherService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(
        names::methods(registrar->name()), [](const MethodCall &call, const MethodResult &result) {
            // A missing argument gives an empty URL, which isLaunchable() refuses: "canLaunch"
            // then answers false and "launch" the error.
            const QUrl url(call.arg(QStringLiteral("url")).toString());
            if (call.method == QLatin1String("canLaunch"))
                return result.success(isLaunchable(url));
            if (call.method != QLatin1String("launch"))
                return result.notImplemented();
            // Only web pages leave the application; file: and custom schemes could start
            // arbitrary local programs.
            if (!isLaunchable(url))
                return result.error(QStringLiteral("unsupported_url"),
                                    QStringLiteral("Only http and https addresses can be opened"));
            // The answer is openUrl()'s own result, so false means that the desktop did not take
            // the request; it does not tell whether the page loaded.
            result.success(QDesktopServices::openUrl(url));
        });
}

} // namespace host
