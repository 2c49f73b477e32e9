/*
 * Sends camera requests over the file selector channel and turns the untyped answers into a bool
 * or an optional path. Handlers run with the application object as context, since the class has no
 * instances.
 */
#include "common/service/CameraCapture.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCoreApplication>

namespace media {

namespace {

namespace names = core::channel::names;

core::Future<QVariant> call(const QString &method)
{
    return core::channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kFileSelector), method);
}

} // namespace

core::Future<bool> CameraCapture::hasCamera()
{
    // A failed call becomes false, so callers need no failure branch.
    return call(QStringLiteral("hasCamera"))
        .then(QCoreApplication::instance(), [](const QVariant &answer) { return answer.toBool(); })
        .recover(QCoreApplication::instance(), [](const core::Failure &) { return false; });
}

core::Future<std::optional<QString>> CameraCapture::takePhoto()
{
    return call(QStringLiteral("takePhoto"))
        .then(QCoreApplication::instance(), [](const QVariant &answer) {
            // An empty path means no photo; failures are not recovered here and reach the caller.
            const QString path = answer.toString();
            return path.isEmpty() ? std::optional<QString>() : std::optional<QString>(path);
        });
}

} // namespace media
