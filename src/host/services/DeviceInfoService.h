#pragma once

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// "getInfo": the model, operating system and architecture of this computer.
struct DeviceInfoService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
