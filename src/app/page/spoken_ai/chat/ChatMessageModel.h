#pragma once

// One message of a tutor chat, its type and role, and the animation states of the teacher
// figure. Messages are shared by pointer between the chat list, the bots and the bubbles, so a
// bubble follows the observable fields of the very message it draws.

#include "common/repository/model/BeanJson.h"
#include "core/base/Observable.h"

#include <QString>

#include <memory>
#include <optional>

namespace spoken {

// Said of an answer that stopped early, as a toast when it happens and under the answer.
inline const QString kStreamCutText = QStringLiteral("网络中断，回答可能不完整");

// In index order; stored under these names.
enum class MessageType { system, text, waiting, streaming, hint, intro, timeLine };
enum class ChatRoleEnum { user, assistant, system, undefined };
enum class ChatGirlModelType { normal, saying, welcome };

QString messageTypeName(MessageType type);
// Any other name gives `system`.
MessageType toMessageType(const QString &name);
QString roleName(ChatRoleEnum role);
// "user", "assistant" and "system"; anything else gives `undefined`.
ChatRoleEnum toRole(const QString &name);

class ChatMessageModel {
public:
    ChatMessageModel(qint64 id, ChatRoleEnum role, QString text, MessageType type, bool isStreaming = false,
                     std::optional<QString> sessionId = {}, std::optional<QString> translatedText = {});

    qint64 id;
    ChatRoleEnum role;
    QString text; // grows while an answer arrives
    MessageType type;
    bool isStreaming;
    std::optional<QString> sessionId;
    std::optional<QString> translatedText;

    core::Observable<QString> displayText;        // the part of a streaming answer revealed so far
    core::Observable<bool> isShowTranslation{false};
    core::Observable<bool> isPlaying{false};
    // The answer stopped early (the connection broke or the service gave up): what arrived is
    // kept, but it is not taken for the whole answer.
    core::Observable<bool> isIncomplete{false};

    // Only texts shorter than 300 code points are read aloud.
    bool isShowPlayButton() const;

    model::Json toJson() const;
    // Throws model::BeanError when "id" is not an integer or "text" is not a text.
    static std::shared_ptr<ChatMessageModel> fromJson(const model::Json &json);
};

using ChatMessagePtr = std::shared_ptr<ChatMessageModel>;

int codePointCount(const QString &text);

} // namespace spoken
