#pragma once

// Filled in when the spoken-English tutor pages arrive.

#include "core/base/PlaceholderPages.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"

namespace spoken {

class ChatDetailsController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class ChatDetailsView : public core::PlaceholderView<ChatDetailsController> {
public:
    ChatDetailsView() : PlaceholderView(QStringLiteral("AI 对话")) {}
};

class ChatDetailsRoute : public core::PlaceholderRoute<ChatDetailsController, ChatDetailsView> {
public:
    static inline const QString kName = QStringLiteral("/page/spoken_ai/chat_details");

    QString name() const override { return kName; }

    // Opens the chat page by name on the root navigator with `arguments` as the route argument;
    // settles when the page closes.
    static core::Future<QVariant> toPage(const AiChatPageArguments &arguments);
};

} // namespace spoken
