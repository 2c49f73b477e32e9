#pragma once

// Filled in when the spoken-English tutor pages arrive.

#include "core/base/PlaceholderPages.h"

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
    QString name() const override { return QStringLiteral("/page/spoken_ai/chat_details"); }
};

} // namespace spoken
