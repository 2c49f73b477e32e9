#pragma once

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// A service whose desktop side is not built yet: every call answers "not implemented".
struct StubService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
