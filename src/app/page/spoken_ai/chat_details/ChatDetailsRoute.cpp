#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"

#include "common/navigation/RouteUtils.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"

namespace spoken {

QWidget *ChatDetailsRoute::page() const { return new ChatDetailsView; }

ChatDetailsController *ChatDetailsRoute::controller(const QVariant &arguments) const
{
    return new ChatDetailsController(arguments.canConvert<AiChatPageArguments>() ? arguments.value<AiChatPageArguments>()
                                                                                 : AiChatPageArguments{});
}

core::Future<QVariant> ChatDetailsRoute::toPage(const AiChatPageArguments &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    return navigator->pushNamed(kName, QVariant::fromValue(arguments));
}

} // namespace spoken
