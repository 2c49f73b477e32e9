#pragma once

#include "core/async/Future.h"

namespace core {

// Registers the application-wide controllers at start-up.
class GetControllerUtils {
public:
    static GetControllerUtils &instance();

    // Every registration is done when the call returns.
    Future<void> lazyInitAllController();

private:
    GetControllerUtils() = default;
};

} // namespace core
