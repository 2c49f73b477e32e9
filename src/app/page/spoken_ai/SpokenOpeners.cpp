/*
 * Holds one process-wide set of replaceable page openers, with the chat route as the fallback when
 * no chat opener is set.
 */
#include "page/spoken_ai/SpokenOpeners.h"

#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"

#include <QUrl>
#include <QWidget>

namespace spoken {

SpokenOpeners &SpokenOpeners::instance()
{
    static SpokenOpeners openers;
    return openers;
}

void openChatPage(const AiChatPageArguments &arguments)
{
    if (SpokenOpeners::instance().chat)
        SpokenOpeners::instance().chat(arguments);
    else
        ChatDetailsRoute::toPage(arguments);
}

bool isWebAddress(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !parsed.host().isEmpty();
}

} // namespace spoken
