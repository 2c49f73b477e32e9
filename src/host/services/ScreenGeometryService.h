#pragma once

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// Displays and the pointer position. A display: {id, name, size, visiblePosition,
// visibleSize, scaleFactor} in logical pixels; the visible area leaves out panels and docks.
struct ScreenGeometryService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
