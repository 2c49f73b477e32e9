#pragma once

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// "getAll": {appName, packageName, version, buildNumber} of this program.
struct PackageInfoService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
