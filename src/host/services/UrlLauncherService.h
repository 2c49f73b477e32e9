#pragma once

class QUrl;

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// Opens web addresses in the external browser: "launch" {url}, "canLaunch" {url}.
struct UrlLauncherService {
    static bool isLaunchable(const QUrl &url);
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
