/*
 * Registers one stateless handler that ignores the call and its arguments, so that callers get an
 * answer instead of waiting.
 */
#include "StubService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

namespace host {

using namespace core::channel;

void StubService::registerWith(ServiceRegistrar *registrar)
{
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [](const MethodCall &, const MethodResult &result) {
                                    result.notImplemented();
                                });
}

} // namespace host
