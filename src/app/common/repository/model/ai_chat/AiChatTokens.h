// The tutor's credentials for the outside AI services, the translation answer and the opening
// data of word, sentence and analysis chats.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::ai_chat_tokens {

struct TranslateToEnglish
{
    Number needCheckGrammar;
    Text message; // the English translation
    Texts messageList;

    static TranslateToEnglish fromJson(const Json &json);
    Json toJson() const;
};

// Credential of the reasoning-model service.
struct HuoShanReasoningAiToken
{
    Text dashscopeUrl; // the full address requests are posted to
    Text endModel;     // sent as "model"
    Text token;
    Int expires_at; // seconds since the epoch

    static HuoShanReasoningAiToken fromJson(const Json &json);
    Json toJson() const;
};

// Credential of the text-generation and the application-chat services.
struct QwToken
{
    Text requestUrl;
    Text modelType;
    Text token;
    Number expires_at;

    static QwToken fromJson(const Json &json);
    Json toJson() const;
};

// Credential of the speech-recognition service.
struct AliToken
{
    Text appkey;
    Text token;
    Text dashscopeUrl;
    Text asrHost;

    static AliToken fromJson(const Json &json);
    Json toJson() const;
};

// A quick question shown above the chat input.
struct TagList
{
    Text type;
    Text name; // the question sent when the tag is tapped

    // The icon asset of the tag's name.
    QString icon() const;

    static TagList fromJson(const Json &json);
    Json toJson() const;
};

struct ChatStartData
{
    Text chatBotId;
    Text startContent; // the opening message
    Text systemInfo;   // the system text given to the model
    Beans<TagList> tagList;

    ChatStartData copyWith(const Text &chatBotId, const Beans<TagList> &tagList) const;

    static ChatStartData fromJson(const Json &json);
    Json toJson() const;
};

// One answer of the application-chat service.
struct QwMessage
{
    QString sessionId;
    QString text;
};

} // namespace model::ai_chat_tokens
