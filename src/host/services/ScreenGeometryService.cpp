/*
 * Answers questions about the screens and the pointer by asking Qt afresh on each call. It keeps
 * no state, so a screen that was added or removed shows up in the next answer. Screens are turned
 * into maps by displayToMap, and the handler picks the screens to describe.
 */
#include "ScreenGeometryService.h"

#include "ServiceSupport.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace host {

using namespace core::channel;

namespace {

// The full geometry gives the size and the available geometry gives the visible part. A 1920x1080
// screen at the origin with a 40 pixel panel at the bottom has visiblePosition 0,0 and visibleSize
// 1920x1040. The screen's name doubles as its id.
QVariantMap displayToMap(const QScreen *screen)
{
    return {{QStringLiteral("id"), screen->name()},
            {QStringLiteral("name"), screen->name()},
            {QStringLiteral("size"), sizeToMap(screen->geometry().size())},
            {QStringLiteral("visiblePosition"), pointToMap(screen->availableGeometry().topLeft())},
            {QStringLiteral("visibleSize"), sizeToMap(screen->availableGeometry().size())},
            {QStringLiteral("scaleFactor"), screen->devicePixelRatio()}};
}

} // namespace

void ScreenGeometryService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(
        names::methods(registrar->name()), [](const MethodCall &call, const MethodResult &result) {
            if (call.method == QLatin1String("getPrimaryDisplay")) {
                const QScreen *primary = QGuiApplication::primaryScreen();
                // Qt has no primary screen while no screen is connected.
                if (!primary)
                    return result.error(QStringLiteral("no_display"), QStringLiteral("No display"));
                result.success(displayToMap(primary));
            } else if (call.method == QLatin1String("getAllDisplays")) {
                QVariantList displays;
                for (const QScreen *screen : QGuiApplication::screens())
                    displays.append(displayToMap(screen));
                result.success(displays);
            } else if (call.method == QLatin1String("getCursorScreenPoint")) {
                result.success(pointToMap(QCursor::pos()));
            } else {
                result.notImplemented();
            }
        });
}

} // namespace host
