#pragma once

// The named route of the tutor's chat page.

#include "core/base/BaseViewRoute.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"
#include "page/spoken_ai/chat_details/ChatDetailsController.h"

namespace spoken {

class ChatDetailsRoute : public core::BaseViewRoute<ChatDetailsController> {
public:
    static inline const QString kName = QStringLiteral("/page/spoken_ai/chat_details");

    QString name() const override { return kName; }
    QWidget *page() const override;
    // The route argument is an AiChatPageArguments; anything else opens the free dialogue.
    ChatDetailsController *controller(const QVariant &arguments) const override;

    // Opens the chat page by name on the root navigator with `arguments` as the route argument;
    // settles when the page closes.
    static core::Future<QVariant> toPage(const AiChatPageArguments &arguments);
};

} // namespace spoken
