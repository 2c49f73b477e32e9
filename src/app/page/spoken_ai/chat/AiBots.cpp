/*
 * Turns a chat request into an answer message that appears bit by bit. Each request first fetches
 * a token, then calls the tool API and collects the result in its own Feed, which the network
 * callbacks and the reveal timer share. The message goes to the caller through onCreated, the tick
 * copies received text into displayText, and m_onMessageComplete runs once everything is shown.
 * One bot reveals one Feed at a time, and a generation counter makes ticks of an earlier reveal
 * harmless.
 */
#include "page/spoken_ai/chat/AiBots.h"

#include "common/audio/TimerSource.h"
#include "core/utils/Clock.h"
#include "core/utils/Toast.h"

namespace spoken {

namespace {

// Returns a reference to the static pointer so that setTimerSource() can assign through it; the
// override applies to all bots at once.
media::TimerSource *&timerOverride()
{
    static media::TimerSource *timers = nullptr;
    return timers;
}

media::TimerSource &timers() { return timerOverride() ? *timerOverride() : media::TimerSource::system(); }

// The text of `text` up to `count` code points.
QString firstCodePoints(const QString &text, int count)
{
    // Steps over a surrogate pair as one unit so the cut never falls inside a character: for "a😀b"
    // and count 2, i ends at 3 code units and the result is "a😀".
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

model::Json translationMessages(const QString &role, const QString &text)
{
    return model::Json::array({model::Json{{"role", "system"}, {"content", kTranslatePrompt.toStdString()}},
                               model::Json{{"role", role.toStdString()}, {"content", text.toStdString()}}});
}

// The answer takes over the waiting bubble's id, which is how ChatController finds the bubble to
// replace.
ChatMessagePtr answerFor(const ChatMessagePtr &waiting, const std::optional<QString> &sessionId = {})
{
    return std::make_shared<ChatMessageModel>(waiting->id, ChatRoleEnum::assistant, QString(), MessageType::text, true,
                                              sessionId);
}

} // namespace

BaseAiBot::BaseAiBot(QString appId, MessageCallback onMessageComplete, QObject *parent)
    : QObject(parent),
      m_toolApi(new net::AiToolApi(this)),
      m_appId(std::move(appId)),
      m_onMessageComplete(std::move(onMessageComplete))
{
}

BaseAiBot::~BaseAiBot() = default;

void BaseAiBot::setTimerSource(media::TimerSource *source) { timerOverride() = source; }

void BaseAiBot::cancelScanning()
{
    // A timer already running is not stopped; its tick carries the old number and returns at once.
    ++m_generation;
    m_revealing.reset();
}

void BaseAiBot::scanning(const std::shared_ptr<Feed> &feed)
{
    cancelScanning();
    m_revealing = feed;
    const int generation = m_generation;
    timers().singleShot(this, kRevealTick, [this, generation]() { tick(generation); });
}

void BaseAiBot::tick(int generation)
{
    if (generation != m_generation || !m_revealing)
        return;
    // This copy keeps the feed alive past cancelScanning(), which drops m_revealing before the
    // completion callback reads the message.
    const std::shared_ptr<Feed> feed = m_revealing;
    ChatMessageModel &message = *feed->message;
    const int shown = codePointCount(message.displayText());
    const int received = codePointCount(feed->received);
    if (shown < received && message.isStreaming)
        message.displayText = firstCodePoints(feed->received, shown + 1);
    // Ends when the stream is finished and fully shown, or when streaming was switched off
    // elsewhere. If "Hi" is received and finished, the first tick shows "H", the second shows "Hi"
    // and completes in the same call. With all shown but the stream still open, ticking goes on
    // and waits for more.
    if ((feed->finished && codePointCount(message.displayText()) >= received) || !message.isStreaming) {
        message.isStreaming = false;
        // The reveal is closed before the callback, so code called from there finds no reveal
        // still running.
        cancelScanning();
        if (m_onMessageComplete)
            m_onMessageComplete(feed->message);
        return;
    }
    timers().singleShot(this, kRevealTick, [this, generation]() { tick(generation); });
}

void BaseAiBot::appendPiece(const std::shared_ptr<Feed> &feed, const QString &piece)
{
    feed->message->text += piece;
    feed->received += piece;
    // An answer whose reveal a later one stopped shows what keeps arriving at once.
    if (!feed->message->isStreaming)
        feed->message->displayText = feed->message->text;
}

// The answer message is made only when the first piece arrives, so until then the waiting bubble
// stays in the list. A failure to get the token is not caught here; it reaches the caller as a
// failed future.
core::Future<bool> HuoshanReasoningAiBot::requestMessage(MessageCallback onCreated, ChatMessagePtr waiting,
                                                         const model::Json &context, const QString &,
                                                         const std::optional<QString> &)
{
    return m_aiApi.getHuoShanReasoningAIToken().then(this, [this, onCreated, waiting, context](const net::AiApi::Token &token) {
        auto feed = std::make_shared<Feed>();
        auto onPiece = [this, feed, onCreated, waiting](const QString &piece) {
            if (!feed->message) {
                feed->message = answerFor(waiting);
                if (onCreated)
                    onCreated(feed->message);
                // Has to follow onCreated: ChatController::onCreated() calls stopStreaming(),
                // which would cancel this reveal if it had already begun.
                scanning(feed);
            }
            appendPiece(feed, piece);
        };
        // The guarded pointer lets the end of a stream be handled after the bot has gone; the feed
        // and the waiting message are held by the callback itself.
        QPointer<HuoshanReasoningAiBot> self(this);
        auto onEnd = [self, feed, waiting](net::StreamEnd how) {
            if (!feed->message) {
                if (self && self->onNoAnswer)
                    self->onNoAnswer(waiting);
                return;
            }
            if (how == net::StreamEnd::interrupted || how == net::StreamEnd::failed) {
                // What has arrived is kept and still revealed to its end, only marked as
                // incomplete.
                feed->message->isIncomplete = true;
                core::showToast(kStreamCutText);
            }
            // Set for a cut stream as well, since otherwise tick() would go on rescheduling and
            // the completion callback would not come.
            feed->finished = true;
        };
        return m_toolApi->aiGetHuoShanReasoningChatStream(context, onPiece, onEnd, token).then(this, []() {
            return true;
        });
    });
}

core::Future<bool> HuoshanReasoningAiBot::callTranslation(ChatMessagePtr message, std::function<void()> done)
{
    return m_aiApi.getHuoShanReasoningAIToken().then(this, [this, message, done](const net::AiApi::Token &token) {
        return m_toolApi->aiGetHuoShanReasoningChat(translationMessages(QStringLiteral("user"), message->text), token)
            .then(this, [message, done](const std::optional<QString> &answer) {
                // An absent or empty answer leaves the message untouched and settles with false,
                // without calling done.
                if (!answer || answer->isEmpty())
                    return false;
                message->translatedText = *answer;
                if (done)
                    done();
                return true;
            });
    });
}

core::Future<std::optional<QString>> QianwenTranslateSentenceDialogueAiBot::initDialogueRobot(const QString &prompt)
{
    return m_aiApi.aiAliTempAiBotSentenceDialogueToken(appId())
        .then(this, [this, prompt](const model::ai_chat_tokens::QwToken &token) {
            return m_toolApi->aiQianwenChatV2(prompt, token).then(
                this, [](const std::optional<model::ai_chat_tokens::QwMessage> &answer) -> std::optional<QString> {
                    if (!answer)
                        return std::nullopt;
                    // The answer's text is dropped; only the session id is wanted, to continue the
                    // conversation in later requests.
                    return answer->sessionId;
                });
        })
        .recover(this, [](const core::Failure &) { return std::optional<QString>(); });
}

core::Future<bool> QianwenTranslateSentenceDialogueAiBot::requestMessage(MessageCallback onCreated,
                                                                         ChatMessagePtr waiting, const model::Json &,
                                                                         const QString &text,
                                                                         const std::optional<QString> &sessionId)
{
    return requestMessageV2(std::move(onCreated), std::move(waiting), text, sessionId);
}

core::Future<bool> QianwenTranslateSentenceDialogueAiBot::requestMessageV2(MessageCallback onCreated,
                                                                           ChatMessagePtr waiting, const QString &text,
                                                                           const std::optional<QString> &sessionId)
{
    return m_aiApi.aiAliTempAiBotSentenceDialogueToken(appId())
        .then(this,
              [this, onCreated, waiting, text, sessionId](const model::ai_chat_tokens::QwToken &token) {
                  return m_toolApi->aiQianwenChatV2(text, token, sessionId)
                      .then(this, [this, onCreated, waiting](const std::optional<model::ai_chat_tokens::QwMessage> &answer) {
                          // Settles with true because onNoAnswer has dealt with the waiting bubble
                          // and the learner's message stays. False is left for failures, after
                          // which ChatController removes both messages.
                          if (!answer) {
                              // Nothing came back: the controller takes the waiting bubble away.
                              if (onNoAnswer)
                                  onNoAnswer(waiting);
                              return true;
                          }
                          auto feed = std::make_shared<Feed>();
                          feed->message = answerFor(waiting, answer->sessionId);
                          if (onCreated)
                              onCreated(feed->message);
                          scanning(feed);
                          // The whole answer arrives in one piece but takes the same reveal as a
                          // stream, so 200 code points take about 200 × 30 ms = 6 s to appear.
                          appendPiece(feed, answer->text);
                          feed->finished = true;
                          return true;
                      });
              })
        .recover(this, [](const core::Failure &) { return false; });
}

core::Future<bool> QianwenTranslateSentenceDialogueAiBot::callTranslation(ChatMessagePtr message,
                                                                          std::function<void()> done)
{
    return m_aiApi.aiAliTempAiToken()
        .then(this,
              [this, message, done](const model::ai_chat_tokens::QwToken &token) {
                  return m_toolApi
                      ->aiQianwenTranslateChat(translationMessages(QStringLiteral("assistant"), message->text), token)
                      .then(this, [message, done](const std::optional<QString> &answer) {
                          // Assigned even when no answer came, with done called and true returned,
                          // so a caller has to test translatedText as well as the result.
                          message->translatedText = answer;
                          if (done)
                              done();
                          return true;
                      });
              })
        .recover(this, [](const core::Failure &) { return false; });
}

} // namespace spoken
