#pragma once

// The language-model bots of a chat. A bot turns one message of the learner into an answer
// message and translates single messages; it never touches the chat list itself but hands
// messages back through callbacks. Whatever the service's pace, an answer is revealed one code
// point every 30 ms. Each request feeds only its own answer: a later answer stops the reveal of
// an earlier one, whose remaining pieces still land in its text.

#include "common/repository/api/ai_api/AiApi.h"
#include "common/repository/api/ai_api/AiToolApi.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace media {
class TimerSource;
}

namespace spoken {

inline const QString kTranslatePrompt = QStringLiteral("你将收到一个英文句子,快速翻译成中文。");

class BaseAiBot : public QObject {
    Q_OBJECT
public:
    using MessageCallback = std::function<void(const ChatMessagePtr &)>;
    static constexpr std::chrono::milliseconds kRevealTick{30};

    BaseAiBot(QString appId, MessageCallback onMessageComplete, QObject *parent = nullptr);
    ~BaseAiBot() override;

    // True when the request went out (the answer may still be arriving).
    virtual core::Future<bool> requestMessage(MessageCallback onCreated, ChatMessagePtr waiting,
                                              const model::Json &context, const QString &text,
                                              const std::optional<QString> &sessionId) = 0;
    // Puts the Chinese translation into the message's translatedText; true when it did.
    virtual core::Future<bool> callTranslation(ChatMessagePtr message, std::function<void()> done) = 0;
    virtual bool isDialogueBot() const { return false; }

    void cancelScanning();
    const QString &appId() const { return m_appId; }
    net::AiApi &aiApi() { return m_aiApi; }
    net::AiToolApi *toolApi() const { return m_toolApi; }

    // Called when a request ended without any answer: the waiting bubble it leaves behind.
    std::function<void(const ChatMessagePtr &waiting)> onNoAnswer;

    // The timer the reveal ticks on; tests set one they advance by hand (nullptr: Qt's).
    static void setTimerSource(media::TimerSource *timers);

protected:
    // What one request has received for its answer.
    struct Feed {
        ChatMessagePtr message;
        QString received;
        bool finished = false;
    };
    // Appends a piece to the answer: to its text, and to what its reveal will show (or at once
    // when its reveal was stopped by a later answer).
    void appendPiece(const std::shared_ptr<Feed> &feed, const QString &piece);
    void scanning(const std::shared_ptr<Feed> &feed);

    net::AiApi m_aiApi;
    net::AiToolApi *m_toolApi;

private:
    void tick(int generation);

    QString m_appId;
    MessageCallback m_onMessageComplete;
    std::shared_ptr<Feed> m_revealing;
    int m_generation = 0;
};

class HuoshanReasoningAiBot : public BaseAiBot {
    Q_OBJECT
public:
    using BaseAiBot::BaseAiBot;

    core::Future<bool> requestMessage(MessageCallback onCreated, ChatMessagePtr waiting, const model::Json &context,
                                      const QString &text, const std::optional<QString> &sessionId) override;
    core::Future<bool> callTranslation(ChatMessagePtr message, std::function<void()> done) override;
};

class QianwenTranslateSentenceDialogueAiBot : public BaseAiBot {
    Q_OBJECT
public:
    using BaseAiBot::BaseAiBot;

    bool isDialogueBot() const override { return true; }
    // Opens a conversation with `prompt`; its session id, or nothing.
    core::Future<std::optional<QString>> initDialogueRobot(const QString &prompt);
    core::Future<bool> requestMessage(MessageCallback onCreated, ChatMessagePtr waiting, const model::Json &context,
                                      const QString &text, const std::optional<QString> &sessionId) override;
    core::Future<bool> requestMessageV2(MessageCallback onCreated, ChatMessagePtr waiting, const QString &text,
                                        const std::optional<QString> &sessionId);
    core::Future<bool> callTranslation(ChatMessagePtr message, std::function<void()> done) override;
};

} // namespace spoken
