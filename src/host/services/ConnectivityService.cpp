/*
 * Turns Qt's network information into the short list of names the application reads, both as the
 * answer to "check" and as events. Both routes go through one accessor that loads the backend on
 * first use, so the first caller pays that cost. A change signal only triggers a fresh read: the
 * whole list is built again and sent, never a difference.
 */
#include "ConnectivityService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QNetworkInformation>

namespace host {

using namespace core::channel;

namespace {

// The static runs load() once, on the first call, and keeps the outcome, so a failed load is not
// tried again. Callers must cope with nullptr.
QNetworkInformation *networkInformation()
{
    static const bool loaded =
        QNetworkInformation::load(QNetworkInformation::Feature::Reachability);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

QStringList ConnectivityService::currentConnectivity()
{
    const auto *info = networkInformation();
    if (!info)
        return {QStringLiteral("other")};
    // Reachability is settled first: Disconnected gives "none" whatever the medium says. The
    // remaining values go on to the medium, so a Wi-Fi link that reaches only the local network
    // still gives "wifi".
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return {QStringLiteral("none")};
    case QNetworkInformation::Reachability::Unknown:
        return {QStringLiteral("other")};
    default:
        break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    default:
        return {QStringLiteral("other")};
    }
}

void ConnectivityService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [](const MethodCall &call, const MethodResult &result) {
                                    if (call.method == QLatin1String("check"))
                                        result.success(currentConnectivity());
                                    else
                                        result.notImplemented();
                                });
    // Loading the reachability backend (a plugin that opens a system bus or netlink watcher)
    // costs milliseconds and megabytes before the first frame; it waits for the first
    // "check" or the first receiver of the changes.
    EventChannel *events = registrar->eventChannel(names::events(registrar->name()));
    const auto forwardChanges = [events]() {
        if (auto *info = networkInformation()) {
            // With events as the context object, the connections end when the channel is
            // destroyed. A change of both reachability and medium sends two events.
            const auto notify = [events]() { events->send(currentConnectivity()); };
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, events, notify);
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, events, notify);
        }
    };
    // A receiver that is already there gets the connections now. Otherwise the single-shot
    // connection sets them up once; doing it again for a later receiver would send every change
    // twice.
    if (events->isListened())
        forwardChanges();
    else
        QObject::connect(events, &EventChannel::listened, events, forwardChanges, Qt::SingleShotConnection);
}

} // namespace host
