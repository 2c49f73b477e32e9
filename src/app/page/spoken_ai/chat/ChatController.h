#pragma once

// The model of one chat screen: the messages, the state of the input area, the bot that
// answers, voice input, the context sent with each message, translation of single messages,
// the suggested reply and the stored history. A plain object owned by the page that shows the
// chat; the view asks it for nothing but its observable fields and follows its scroll requests.

#include "common/keyboard/FocusNode.h"
#include "common/keyboard/TextEditingController.h"
#include "core/base/Observable.h"
#include "page/spoken_ai/chat/AiBots.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"
#include "page/spoken_ai/chat/SpeechToText.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <variant>

namespace spoken {

inline const QString kVoiceTooShortText = QStringLiteral("语音太短了，我没听清...");
inline const QString kSendFailedText = QStringLiteral("发送失败，请稍后重试");
inline const QString kNoAnswerText = QStringLiteral("AI暂时无法回答，请稍后再试");
inline const QString kTranslateFailedText = QStringLiteral("翻译失败，请稍后重试");

// Stores a chat's history in the preference store, one key per chat kind (and scene).
class ChatMessageSaveManager {
public:
    // The key of a kind; nothing for a scene dialogue without an all-digit scene id.
    static std::optional<QString> keyFor(AiContentType type, const QString &sceneId);
    // Word and sentence chats are never stored (false).
    static core::Future<bool> saveMessages(AiContentType type, const QList<ChatMessagePtr> &messages,
                                           const QString &sceneId);
    static core::Future<QList<ChatMessagePtr>> loadMessages(AiContentType type, const QString &sceneId);
    static core::Future<void> clear(AiContentType type, const QString &sceneId);
    // The newest stored messages (at most 31), oldest first, in stored form.
    static model::Json storedForm(const QList<ChatMessagePtr> &messages);

    static constexpr int kMaxStored = 31;
};

class ChatController : public QObject {
    Q_OBJECT
public:
    using Listener = std::variant<std::function<void()>, std::function<void(const ChatMessagePtr &)>>;
    // History entries sent with a message, system entries included.
    static constexpr int kMaxContextEntries = 100;

    explicit ChatController(QObject *parent = nullptr);
    ~ChatController() override;

    core::Observable<QList<ChatMessagePtr>> messages;
    interaction::TextEditingController textController;
    interaction::FocusNode focusNode;
    bool isSaveHistory = true;
    core::Observable<bool> isKeyboardInput{false};
    core::Observable<bool> isSending{false};
    core::Observable<bool> isVoiceRecording{false};
    core::Observable<bool> isShowClearHistory{false};
    QList<Listener> listeners;
    std::optional<QString> systemInfo;
    std::optional<QString> systemInfoText;
    AiChatPageArguments arguments;
    bool isTranslateInput = false;

    SpeechToText *speechToText() const { return m_speechToText; }
    BaseAiBot *bot() const { return m_bot; }
    ChatMessagePtr streamingMessage() const { return m_streamingMessage; }

    core::Future<void> init(const AiChatPageArguments &arguments);
    void buildHuoshanReasoningBot(const QString &systemText, const std::optional<QString> &systemInfoText = {});
    void buildHuoshanReasoningChineseBot(const QString &systemText, const QString &secondSystemText);
    void buildQianwenTranslateSentenceDialogueBot(const QString &appId, const QString &systemText);
    core::Future<std::optional<QString>> initDialogueRobot(const QString &prompt);

    // Loads the history (when kept) and puts the opening message first; true when there was history.
    core::Future<bool> initStartMessage(const ChatMessagePtr &opening);
    void addIntroMessage(const ChatMessagePtr &intro);

    core::Future<void> inputSendMessage(const QString &text);
    core::Future<bool> startSpeech();
    core::Future<void> finishSpeech();
    core::Future<void> onCallTranslate(const ChatMessagePtr &message);

    // The context of a suggested reply: the newest non-waiting messages (at most 5, oldest
    // first) with learner and teacher swapped.
    model::Json hintParams() const;
    void addHintMessage(const QString &text);
    void removeHint(const ChatMessagePtr &message);

    void clearMessages();
    void clearAllMessages();
    void stopStreaming();

    int messageCount() const { return int(messages().size()); }
    std::optional<QString> sessionId() const;
    // Whether the history of this chat was loaded (or there was none to load).
    bool historyLoaded() const { return m_historyLoaded; }

    // The context list of an exchange (exposed for tests).
    model::Json messageContextList(const QString &text, qint64 learnerId) const;

    void dispose();

    // Tests give ids their own clock; by default the current clock's milliseconds, made unique.
    qint64 nextId();

signals:
    // The view scrolls: to the end (animated or not), or only when it is already near the end.
    void scrollToBottomRequested(bool animate);
    void scrollToBottomIfNeededRequested(int withinPx);

private:
    void insertMessage(const ChatMessagePtr &message);
    void removeIds(const QList<qint64> &ids);
    void removeIf(const std::function<bool(const ChatMessagePtr &)> &doomed);
    core::Future<void> sendTextMessage(const QString &text, qint64 learnerId);
    void onCreated(const ChatMessagePtr &answer);
    void onComplete(const ChatMessagePtr &answer, bool republish);
    void callPlainListeners();
    void installBot(BaseAiBot *bot);
    void abandonBotWork();
    QString sceneId() const;
    void failSending(const QList<qint64> &ids, const core::Failure &failure);

    SpeechToText *m_speechToText;
    QPointer<BaseAiBot> m_bot;
    ChatMessagePtr m_streamingMessage;
    std::optional<QString> m_dialogueSessionId;
    bool m_isFirstInit = true;
    bool m_finishingSpeech = false;
    bool m_historyLoaded = false;
    bool m_disposed = false;
    qint64 m_lastId = 0;
    QMetaObject::Connection m_streamWatch;
    // Waiting bubbles of the exchanges whose answer has not begun (nor been given up).
    QSet<qint64> m_requestsInFlight;
    // Learner messages on their way to the bot (being translated, or about to be handed over).
    QSet<qint64> m_sendsInFlight;
};

} // namespace spoken
