#include "core/base/FailureLook.h"

#include "common/http/NetFailure.h"
#include "core/base/BaseController.h"

namespace core {

FailureLook failureLook(const Failure &failure)
{
    if (net::isConfigurationFailure(failure))
        return {net::kServerNotConfiguredText, false};
    const bool ownText = failure.code == kTextFailureCode || failure.code.isEmpty()
                         || failure.code == net::failure_code::kDecrypt;
    if (ownText)
        return {failure.message.isEmpty() ? kDefaultErrorText : failure.message, true};
    // The server said why it refused: its message is what failed, not the network.
    if (failure.code == net::failure_code::kServer || failure.code == net::failure_code::kLoginInvalid)
        return {failure.message.isEmpty() ? kServerRefusedText : failure.message, true};
    return {kNetworkFailedText, true};
}

} // namespace core
