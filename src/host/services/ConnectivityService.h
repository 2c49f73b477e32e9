#pragma once

#include <QStringList>

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// Network connectivity: "check" answers the list of connection kinds ("wifi", "ethernet",
// "mobile", "bluetooth", "other" or "none"); the event stream sends the same list on every
// change. Where the system offers no reachability backend the computer counts as online.
struct ConnectivityService {
    static QStringList currentConnectivity();
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
