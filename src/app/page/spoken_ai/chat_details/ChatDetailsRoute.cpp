/*
 * Opens the chat page by its route name with the arguments wrapped in a QVariant; without a
 * navigator it settles at once with an empty one.
 */
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"

#include "common/navigation/RouteUtils.h"

namespace spoken {

core::Future<QVariant> ChatDetailsRoute::toPage(const AiChatPageArguments &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    return navigator->pushNamed(kName, QVariant::fromValue(arguments));
}

} // namespace spoken
