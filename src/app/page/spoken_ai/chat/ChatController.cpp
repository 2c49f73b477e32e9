/*
 * Runs one chat: it keeps the message list, sends typed or spoken text to the current bot, swaps
 * the waiting bubble for the answer and stores the history. An exchange's id sits in
 * m_sendsInFlight while its text is translated and prepared, then the waiting bubble's id sits in
 * m_requestsInFlight until an answer starts or fails. A step takes its id out of the set before
 * finishing the exchange, so a late result finds nothing to do. isSending is up meanwhile and
 * blocks typed sends. init() must precede initStartMessage(), which reads the arguments it stores.
 */
#include "page/spoken_ai/chat/ChatController.h"

#include "common/http/NetFailure.h"
#include "common/local/PreferenceStore.h"
#include "common/repository/model/JsonNesting.h"
#include "core/extension/StringExtension.h"
#include "core/utils/Clock.h"
#include "core/utils/Toast.h"

#include <QRegularExpression>
#include <QTimer>

namespace spoken {

namespace {

const QString kWaitingText = QStringLiteral("waiting");

// An empty string does not match, nor does "12a".
bool isAllDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The server client has already told the learner about its own error codes.
bool serverShowedToast(const core::Failure &failure)
{
    return failure.code == net::failure_code::kServer || failure.code == net::failure_code::kLoginInvalid;
}

model::Json entry(const QString &role, const QString &content)
{
    return model::Json{{"role", role.toStdString()}, {"content", content.toStdString()}};
}

} // namespace

// The returned strings name entries already saved on devices, so changing one leaves the history
// stored under it unread.
std::optional<QString> ChatMessageSaveManager::keyFor(AiContentType type, const QString &sceneId)
{
    switch (type) {
    case AiContentType::word:
        return QStringLiteral("KEY_AI_WORD_CHAT_MESSAGE");
    case AiContentType::sentence:
        return QStringLiteral("KEY_AI_SENTENCE_CHAT_MESSAGE");
    case AiContentType::translate:
        return QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE");
    case AiContentType::otherScene:
        // A scene without a proper id keeps no history rather than taking another chat's key.
        if (!isAllDigits(sceneId))
            return std::nullopt;
        // Scene "12" gives "KEY_AI_DIALOG_CHAT_MESSAGE12". An empty id would give exactly the key
        // of the translate chat.
        return QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE") + sceneId;
    case AiContentType::analysis:
        return QStringLiteral("KEY_AI_analysis_CHAT_MESSAGE");
    }
    return std::nullopt;
}

model::Json ChatMessageSaveManager::storedForm(const QList<ChatMessagePtr> &messages)
{
    QList<ChatMessagePtr> kept;
    // Walks from the newest message back so that kMaxStored counts only messages worth keeping;
    // prepend restores the oldest-first order. The `continue` in the switch moves the loop on, so
    // skipped types use up none of the limit.
    for (auto it = messages.crbegin(); it != messages.crend() && kept.size() < kMaxStored; ++it) {
        switch ((*it)->type) {
        case MessageType::waiting:
        case MessageType::system:
        case MessageType::intro:
        case MessageType::hint:
        case MessageType::timeLine:
            continue;
        default:
            kept.prepend(*it);
        }
    }
    model::Json array = model::Json::array();
    for (const ChatMessagePtr &message : kept)
        array.push_back(message->toJson());
    return array;
}

core::Future<bool> ChatMessageSaveManager::saveMessages(AiContentType type, const QList<ChatMessagePtr> &messages,
                                                        const QString &sceneId)
{
    const auto key = keyFor(type, sceneId);
    // Word and sentence chats have keys, which loading and clearing use, but nothing is ever
    // written for them here.
    if (type == AiContentType::word || type == AiContentType::sentence || !key)
        return core::Future<bool>::resolved(false);
    const QString text = QString::fromStdString(storedForm(messages).dump());
    return core::PreferenceStore::instance().setValue(*key, text).then(&core::PreferenceStore::instance(),
                                                                       []() { return true; });
}

// No key, no stored text or a value that is not an array gives an empty list, which callers treat
// as a chat without history.
core::Future<QList<ChatMessagePtr>> ChatMessageSaveManager::loadMessages(AiContentType type, const QString &sceneId)
{
    const auto key = keyFor(type, sceneId);
    if (!key)
        return core::Future<QList<ChatMessagePtr>>::resolved({});
    auto &store = core::PreferenceStore::instance();
    return store.value(*key).then(&store, [](const QVariant &value) {
        QList<ChatMessagePtr> list;
        const QString text = value.toString();
        if (text.isEmpty())
            return list;
        const model::Json json = model::json_nesting::parse<model::Json>(text);
        if (!json.is_array())
            return list;
        for (const model::Json &item : json) {
            try {
                if (item.is_object())
                    list.append(ChatMessageModel::fromJson(item));
            } catch (const std::exception &) {
                // A stored entry that cannot be read is left out.
            }
        }
        return list;
    });
}

core::Future<void> ChatMessageSaveManager::clear(AiContentType type, const QString &sceneId)
{
    const auto key = keyFor(type, sceneId);
    if (!key)
        return core::Future<void>::resolved();
    return core::PreferenceStore::instance().remove(*key);
}

ChatController::ChatController(QObject *parent) : QObject(parent), m_speechToText(new SpeechToText(this)) {}

ChatController::~ChatController() { dispose(); }

qint64 ChatController::nextId()
{
    const qint64 now = core::Clock::current().now().toMSecsSinceEpoch();
    // Ids strictly increase even when two are taken in the same millisecond or the clock steps
    // back: after 1000, a clock at 1000 or at 990 gives 1001. Messages are found and replaced by
    // id, so a repeated one would replace the wrong bubble.
    m_lastId = std::max(now, m_lastId + 1);
    return m_lastId;
}

QString ChatController::sceneId() const
{
    return arguments.sceneList ? arguments.sceneList->sceneId.value_or(QString()) : QString();
}

core::Future<void> ChatController::init(const AiChatPageArguments &args)
{
    arguments = args;
    // A later init() only replaces the arguments; connecting again would make each focus change
    // scroll twice. dispose() also reads this flag and saves nothing for a chat that was never set
    // up.
    if (m_isFirstInit) {
        m_isFirstInit = false;
        connect(&focusNode, &interaction::FocusNode::changed, this, [this]() {
            if (focusNode.hasFocus())
                QTimer::singleShot(330, this, [this]() { emit scrollToBottomRequested(false); });
        });
        m_speechToText->initSpeech();
    }
    return core::Future<void>::resolved();
}

// The old bot goes with its requests, whose steps it carries: none of them will answer or
// settle, so what waits for them is ended here.
void ChatController::abandonBotWork()
{
    // Must run while m_bot is still the old bot, because stopStreaming() cancels the reveal on
    // whatever m_bot points to.
    stopStreaming();
    // Only the assistant's bubbles go here. A learner's bubble for speech still being recognised
    // is in neither set and stays, since its text can still go to the new bot.
    removeIf([](const ChatMessagePtr &m) { return m->type == MessageType::waiting && m->role == ChatRoleEnum::assistant; });
    // A message still being translated (or about to be handed over) was meant for the old bot:
    // it goes too, and its answer, whenever it comes, finds nothing to continue.
    const QList<qint64> unsent(m_sendsInFlight.cbegin(), m_sendsInFlight.cend());
    removeIds(unsent);
    // Checked before the sets are emptied: once they are, no later step of those exchanges would
    // lower isSending, and typed input would stay blocked.
    if (!m_requestsInFlight.isEmpty() || !m_sendsInFlight.isEmpty())
        isSending = false;
    m_requestsInFlight.clear();
    m_sendsInFlight.clear();
}

void ChatController::installBot(BaseAiBot *bot)
{
    if (m_bot) {
        abandonBotWork();
        // The old bot lives on until the event loop deletes it; a late end of its stream would
        // otherwise lower isSending under the new bot's exchange.
        m_bot->onNoAnswer = {};
        m_bot->deleteLater();
    }
    m_bot = bot;
    bot->onNoAnswer = [this](const ChatMessagePtr &waiting) {
        // Taking the id out first claims the exchange, so the request's own failure branches do
        // nothing more. Only the bubble goes; the learner's message stays.
        m_requestsInFlight.remove(waiting->id);
        removeIds({waiting->id});
        isSending = false;
        core::showToast(kNoAnswerText);
    };
}

void ChatController::buildHuoshanReasoningBot(const QString &systemText, const std::optional<QString> &infoText)
{
    isTranslateInput = true;
    systemInfo = systemText;
    // Without infoText the earlier systemInfoText stays in force and is still sent by
    // messageContextList().
    if (infoText)
        systemInfoText = infoText;
    installBot(new HuoshanReasoningAiBot(QString(), [this](const ChatMessagePtr &m) { onComplete(m, false); }, this));
}

// Unlike the other two build methods this one does not touch isTranslateInput, so the flag keeps
// the value it had.
void ChatController::buildHuoshanReasoningChineseBot(const QString &systemText, const QString &secondSystemText)
{
    systemInfo = systemText;
    systemInfoText = secondSystemText;
    installBot(new HuoshanReasoningAiBot(QString(), [this](const ChatMessagePtr &m) { onComplete(m, false); }, this));
}

void ChatController::buildQianwenTranslateSentenceDialogueBot(const QString &appId, const QString &systemText)
{
    isTranslateInput = true;
    systemInfo = systemText;
    // Passing true makes onComplete() refresh the list once the answer is fully shown.
    installBot(new QianwenTranslateSentenceDialogueAiBot(appId, [this](const ChatMessagePtr &m) { onComplete(m, true); },
                                                         this));
}

core::Future<std::optional<QString>> ChatController::initDialogueRobot(const QString &prompt)
{
    auto *dialogue = qobject_cast<QianwenTranslateSentenceDialogueAiBot *>(m_bot.data());
    // With any other bot, or none, the session id already held is returned and no request is made.
    if (!dialogue)
        return core::Future<std::optional<QString>>::resolved(m_dialogueSessionId);
    return dialogue->initDialogueRobot(prompt).then(this, [this](const std::optional<QString> &session) {
        // An opening that failed arrives as an empty session and replaces an earlier one too.
        m_dialogueSessionId = session;
        return m_dialogueSessionId;
    });
}

core::Future<bool> ChatController::initStartMessage(const ChatMessagePtr &opening)
{
    auto loaded = isSaveHistory ? ChatMessageSaveManager::loadMessages(arguments.contentType, sceneId())
                                : core::Future<QList<ChatMessagePtr>>::resolved({});
    return loaded.then(this, [this, opening](const QList<ChatMessagePtr> &history) {
        m_historyLoaded = true;
        QList<ChatMessagePtr> list = history;
        // Taken before the opening goes in, so it tells about stored messages only. With history
        // [a, b] and x added during the load, the list becomes [opening, a, b, x] and the result
        // is true.
        const bool hadHistory = !list.isEmpty();
        list.prepend(opening);
        // Anything placed while the history was loading stays after it.
        for (const ChatMessagePtr &message : messages())
            list.append(message);
        messages = list;
        if (list.size() > 2)
            emit scrollToBottomRequested(true);
        return hadHistory;
    });
}

void ChatController::addIntroMessage(const ChatMessagePtr &intro)
{
    messages.edit().prepend(intro);
    messages.refresh();
}

// Replaces the message with the same id, if there is one, and puts the new one at the end. The old
// translatedText is carried over: a learner's "你好" kept there by the sending step survives when
// the bubble is replaced by the English text. It also overwrites whatever translatedText the new
// message brought.
void ChatController::insertMessage(const ChatMessagePtr &message)
{
    auto &list = messages.edit();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->id == message->id) {
            message->translatedText = list.at(i)->translatedText;
            list.removeAt(i);
            break;
        }
    }
    list.append(message);
    messages.refresh();
}

void ChatController::removeIf(const std::function<bool(const ChatMessagePtr &)> &doomed)
{
    if (messages.edit().removeIf(doomed))
        messages.refresh();
}

void ChatController::removeIds(const QList<qint64> &ids)
{
    removeIf([&ids](const ChatMessagePtr &m) { return ids.contains(m->id); });
}

// Callers first take the id out of its in-flight set and come here only if it was still there, so
// one exchange is not failed twice.
void ChatController::failSending(const QList<qint64> &ids, const core::Failure &failure)
{
    removeIds(ids);
    isSending = false;
    if (!serverShowedToast(failure))
        core::showToast(kSendFailedText);
}

core::Future<void> ChatController::inputSendMessage(const QString &text)
{
    if (text.trimmed().isEmpty() || isSending())
        return core::Future<void>::resolved();
    const qint64 id = nextId();
    // Shows the learner's text at once; sendTextMessage() later replaces this bubble under the
    // same id with the text that is really sent.
    insertMessage(std::make_shared<ChatMessageModel>(id, ChatRoleEnum::user, text, MessageType::waiting));
    isSending = true;
    m_sendsInFlight.insert(id);

    auto toSend = core::Future<QString>::resolved(text);
    if (isTranslateInput && core::StringExtension::isChinese(text)) {
        net::AiApi api;
        toSend = api.aiTranslateToEnglish(text).then(this, [this, id, text](const model::ai_chat_tokens::TranslateToEnglish &answer) {
            // Looked up again by id, since the list may have changed while the translation was on
            // its way. The Chinese original becomes the translation shown beside the English text.
            for (const ChatMessagePtr &message : messages()) {
                if (message->id == id)
                    message->translatedText = text;
            }
            // Without a translation the learner's own text is sent as it is.
            return answer.message ? *answer.message : text;
        });
    }
    return toSend
        .then(this,
              [this, id](const QString &english) {
                  if (!m_sendsInFlight.contains(id))
                      return; // its bot was replaced, which ended it
                  // The future it returns is not waited for, so this chain settles before the
                  // answer comes; sendTextMessage() handles its own failures.
                  sendTextMessage(english, id);
                  emit scrollToBottomIfNeededRequested(100);
              })
        .onFailed(this, [this, id](const core::Failure &failure) {
            if (m_sendsInFlight.remove(id))
                failSending({id}, failure);
        });
}

// The caller must have put learnerId into m_sendsInFlight; otherwise the learner's message is
// shown but no request follows.
core::Future<void> ChatController::sendTextMessage(const QString &text, qint64 learnerId)
{
    isShowClearHistory = false;
    auto learner = std::make_shared<ChatMessageModel>(learnerId, ChatRoleEnum::user, text, MessageType::text);
    insertMessage(learner);
    core::Promise<void> waited;
    // Goes back to the event loop before the waiting bubble is added. The bot can be replaced in
    // that gap, which is why the id is claimed only afterwards.
    QTimer::singleShot(1, this, [waited]() { waited.resolve(); });
    return waited.future().then(this, [this, text, learnerId]() -> core::Future<void> {
        if (!m_sendsInFlight.remove(learnerId))
            return core::Future<void>::resolved(); // its bot was replaced meanwhile
        auto waiting = std::make_shared<ChatMessageModel>(nextId(), ChatRoleEnum::assistant, kWaitingText,
                                                          MessageType::waiting);
        insertMessage(waiting);
        emit scrollToBottomRequested(true);
        // Three messages here are the opening, the learner's message and the waiting bubble, so
        // this is the first exchange and no answer carries a session id yet; the one from
        // initDialogueRobot() is used. Later exchanges take the id found in the list.
        const std::optional<QString> session =
            messages().size() == 3 && m_dialogueSessionId ? m_dialogueSessionId : sessionId();
        if (!m_bot) {
            removeIds({waiting->id});
            isSending = false;
            core::showToast(kNoAnswerText);
            return core::Future<void>::resolved();
        }
        const qint64 waitingId = waiting->id;
        // Registered before the request starts, because the answer, the lack of one and a failure
        // are all matched against this set.
        m_requestsInFlight.insert(waitingId);
        return m_bot
            ->requestMessage([this](const ChatMessagePtr &answer) { onCreated(answer); }, waiting,
                             messageContextList(text, learnerId), text, session)
            .then(this,
                  [this, waitingId, learnerId, asked = QPointer<BaseAiBot>(m_bot)](bool sent) {
                      if (m_bot != asked)
                          return; // its bot was replaced, which ended it
                      if (!sent) {
                          // If onCreated() or onNoAnswer has already taken the id, the exchange is
                          // settled and neither message is removed.
                          if (m_requestsInFlight.remove(waitingId)) {
                              removeIds({waitingId, learnerId});
                              isSending = false;
                          }
                          return;
                      }
                      // The request is on its way but nothing of the answer has come: a
                      // streamed answer settles its request as soon as the stream is opened.
                      // The guard stays up until the first piece (onCreated) or the bot's word
                      // that none will come (onNoAnswer), so another tap meanwhile sends nothing.
                      emit scrollToBottomRequested(true);
                  })
            .onFailed(this, [this, waitingId, learnerId](const core::Failure &failure) {
                if (!m_requestsInFlight.remove(waitingId))
                    return;
                // The credential could not be had: nothing was sent.
                failSending({waitingId, learnerId}, failure);
            });
    });
}

void ChatController::onCreated(const ChatMessagePtr &answer)
{
    // An answer takes its waiting bubble's place. A bubble cleared away meanwhile (a new scene,
    // a replaced bot) leaves the answer no place in this chat; the exchange has its answer
    // either way, so its guard comes down.
    const bool awaited = m_requestsInFlight.remove(answer->id);
    const QList<ChatMessagePtr> &list = messages();
    if (std::none_of(list.cbegin(), list.cend(), [&answer](const ChatMessagePtr &m) { return m->id == answer->id; })) {
        if (awaited)
            isSending = false;
        return;
    }
    // Ends the previous answer's reveal before the new one becomes m_streamingMessage. The bot
    // starts revealing the new answer only after this callback has returned.
    stopStreaming();
    insertMessage(answer);
    isSending = false;
    if (answer->role == ChatRoleEnum::assistant && answer->isStreaming) {
        m_streamingMessage = answer;
        QObject::disconnect(m_streamWatch);
        // Each revealed character changes displayText, and the view is asked to follow the growing
        // bubble.
        m_streamWatch = answer->displayText.watch(this, [this]() { emit scrollToBottomIfNeededRequested(100); });
    }
}

void ChatController::stopStreaming()
{
    // With isStreaming off, BaseAiBot::appendPiece() shows any piece still arriving for this
    // message directly, without the reveal timer.
    if (m_streamingMessage)
        m_streamingMessage->isStreaming = false;
    QObject::disconnect(m_streamWatch);
    m_streamingMessage.reset();
    if (m_bot)
        m_bot->cancelScanning();
}

void ChatController::callPlainListeners()
{
    // Works on a copy so that a listener may add or remove listeners while it is being called. The
    // kind that takes a message is skipped here; onComplete() calls it.
    const auto copy = listeners;
    for (const Listener &listener : copy) {
        if (const auto *plain = std::get_if<std::function<void()>>(&listener); plain && *plain)
            (*plain)();
    }
}

void ChatController::onComplete(const ChatMessagePtr &answer, bool republish)
{
    stopStreaming();
    callPlainListeners();
    if (republish)
        messages.refresh();
    emit scrollToBottomRequested(true);
    ChatMessagePtr last;
    // The answer is looked up in the list by id; if it was cleared away meanwhile, the listeners
    // that take a message are not called.
    for (const ChatMessagePtr &message : messages()) {
        if (message->id == answer->id)
            last = message;
    }
    if (last) {
        QTimer::singleShot(0, this, [this, last]() {
            // Copied when the timer fires and not when it is set, so listeners removed in between,
            // as dispose() does, stay silent.
            const auto copy = listeners;
            for (const Listener &listener : copy) {
                if (const auto *withMessage = std::get_if<std::function<void(const ChatMessagePtr &)>>(&listener);
                    withMessage && *withMessage)
                    (*withMessage)(last);
            }
        });
    }
    isShowClearHistory = true;
}

// Builds the request as system entries, then history, then the learner's text. For [opening, "Hi",
// answer, new message, waiting] the opening is skipped by position and the new message by its id,
// which leaves "Hi" and the answer, followed by the new text as the last entry.
model::Json ChatController::messageContextList(const QString &text, qint64 learnerId) const
{
    model::Json context = model::Json::array();
    if (systemInfoText && !systemInfoText->isEmpty())
        context.push_back(entry(QStringLiteral("system"), *systemInfoText));
    if (arguments.contentType == AiContentType::word || arguments.contentType == AiContentType::sentence)
        context.push_back(entry(QStringLiteral("system"), systemInfo.value_or(QString())));
    const QList<ChatMessagePtr> &list = messages();
    QList<model::Json> history;
    // Stops one short of the end, where sendTextMessage() has just put the waiting bubble.
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        const ChatMessagePtr &message = list.at(i);
        if (i < 2 && (message->role == ChatRoleEnum::assistant || message->role == ChatRoleEnum::system))
            continue;
        if (message->id == learnerId || message->type == MessageType::waiting)
            continue;
        history.append(entry(roleName(message->role), message->text));
    }
    // The newest history fits in what the system entries leave, sent oldest first.
    const qsizetype room = std::max<qsizetype>(0, kMaxContextEntries - qsizetype(context.size()));
    // With room for 3 and 5 history entries the loop starts at 2 and sends the newest three. The
    // learner's text comes on top, so a full context holds kMaxContextEntries + 1 entries.
    for (qsizetype i = std::max<qsizetype>(0, history.size() - room); i < history.size(); ++i)
        context.push_back(history.at(i));
    context.push_back(entry(QStringLiteral("user"), text));
    return context;
}

core::Future<bool> ChatController::startSpeech()
{
    // Raised before the recorder has answered, so the view reacts at once, and lowered again if
    // recording did not start.
    isVoiceRecording = true;
    return m_speechToText->startSpeech().then(this, [this](bool started) {
        if (!started)
            isVoiceRecording = false;
        return started;
    });
}

core::Future<void> ChatController::finishSpeech()
{
    // The recorder stops once: a second stop while the first is still ending would send the
    // same recording again.
    if (m_finishingSpeech)
        return core::Future<void>::resolved();
    m_finishingSpeech = true;
    // The id is taken before recognition starts, so the bubble added by the callback and the
    // message sent later share it.
    const qint64 id = nextId();
    return m_speechToText
        ->endSpeech([this, id]() {
            m_finishingSpeech = false;
            insertMessage(std::make_shared<ChatMessageModel>(id, ChatRoleEnum::user, kWaitingText, MessageType::waiting));
            isVoiceRecording = false;
            emit scrollToBottomIfNeededRequested(100);
        })
        .onFailed(this, [this](const core::Failure &) { m_finishingSpeech = false; })
        .then(this, [this, id](const std::optional<QString> &recognised) -> core::Future<void> {
            m_finishingSpeech = false;
            isVoiceRecording = false;
            if (!recognised || recognised->isEmpty()) {
                // Nothing was recognised: the bubble goes and isSending was never raised, so there
                // is no guard to lower.
                removeIds({id});
                core::showToast(kVoiceTooShortText);
                return core::Future<void>::resolved();
            }
            isSending = true;
            // From here speech follows the same path as typed text, and replacing the bot ends it
            // through this set.
            m_sendsInFlight.insert(id);
            auto toSend = core::Future<std::optional<QString>>::resolved(*recognised);
            if (isTranslateInput && core::StringExtension::isChinese(*recognised)) {
                if (!m_bot) {
                    // Without a bot there is no API object to translate with; the empty result
                    // leads to the branch below that removes the bubble.
                    toSend = core::Future<std::optional<QString>>::resolved(std::nullopt);
                } else {
                    const QString spoken = *recognised;
                    toSend = m_bot->aiApi().aiTranslateToEnglish(spoken).then(
                        this, [this, id, spoken](const model::ai_chat_tokens::TranslateToEnglish &answer) {
                            for (const ChatMessagePtr &message : messages()) {
                                if (message->id == id)
                                    message->translatedText = spoken;
                            }
                            // A missing translation is passed on as empty and drops the message,
                            // whereas inputSendMessage() falls back to the original text.
                            return answer.message;
                        });
                }
            }
            return toSend
                .then(this,
                      [this, id](const std::optional<QString> &english) {
                          if (!m_sendsInFlight.contains(id))
                              return; // its bot was replaced, which ended it
                          if (!english || english->isEmpty()) {
                              m_sendsInFlight.remove(id);
                              isSending = false;
                              core::showToast(kVoiceTooShortText);
                              removeIds({id});
                              return;
                          }
                          sendTextMessage(*english, id);
                      })
                .onFailed(this, [this, id](const core::Failure &failure) {
                    if (m_sendsInFlight.remove(id))
                        failSending({id}, failure);
                });
        });
}

core::Future<void> ChatController::onCallTranslate(const ChatMessagePtr &message)
{
    if (!m_bot)
        return core::Future<void>::resolved();
    // A message translated before is only scrolled into view; no second request is made.
    if (message->translatedText) {
        emit scrollToBottomIfNeededRequested(80);
        return core::Future<void>::resolved();
    }
    // Read now, because the bot may have been replaced by the time the callback runs.
    const bool dialogue = m_bot->isDialogueBot();
    return m_bot
        ->callTranslation(message,
                          [this, dialogue]() {
                              callPlainListeners();
                              if (dialogue)
                                  messages.refresh();
                              emit scrollToBottomRequested(true);
                          })
        .recover(this, [](const core::Failure &) { return false; })
        .then(this, [message](bool done) {
            // A failed request arrives here as false through recover(). A result of true without
            // any text is treated the same way, since a bot may report success with nothing to
            // show.
            if (!done || !message->translatedText) {
                // Nothing to show: the translation row closes again.
                message->translatedText.reset();
                message->isShowTranslation = false;
                core::showToast(kTranslateFailedText);
            }
        });
}

model::Json ChatController::hintParams() const
{
    QList<model::Json> picked;
    const QList<ChatMessagePtr> &list = messages();
    // Takes up to five of the newest messages, leaving out the first two places in the list and
    // waiting bubbles. With nine messages and a waiting bubble at index 8, indices 3 to 7 are
    // used.
    for (qsizetype i = list.size() - 1; i >= 2 && picked.size() < 5; --i) {
        const ChatMessagePtr &message = list.at(i);
        if (message->type == MessageType::waiting)
            continue;
        QString role = roleName(message->role);
        // Swaps the two speakers: the learner's lines become the assistant's, so a model that
        // continues the exchange speaks the learner's next line. System messages keep their role.
        if (message->role == ChatRoleEnum::assistant)
            role = QStringLiteral("user");
        else if (message->role == ChatRoleEnum::user)
            role = QStringLiteral("assistant");
        picked.prepend(entry(role, message->text));
    }
    model::Json result = model::Json::array();
    for (const model::Json &item : picked)
        result.push_back(item);
    return result;
}

void ChatController::addHintMessage(const QString &text)
{
    // Removing earlier hints first keeps at most one hint in the list.
    messages.edit().removeIf([](const ChatMessagePtr &m) { return m->type == MessageType::hint; });
    messages.edit().append(std::make_shared<ChatMessageModel>(nextId(), ChatRoleEnum::system, text, MessageType::hint));
    messages.refresh();
    emit scrollToBottomRequested(true);
}

void ChatController::removeHint(const ChatMessagePtr &message)
{
    // Compares shared pointers, not ids, so only this very message object is removed.
    if (messages.edit().removeAll(message))
        messages.refresh();
}

// Clears the stored history together with the list. Waiting bubbles go as well, so an answer that
// comes later finds no place and onCreated() only lowers isSending.
void ChatController::clearMessages()
{
    messages.edit().removeIf(
        [](const ChatMessagePtr &m) { return m->type != MessageType::system && m->type != MessageType::intro; });
    messages.refresh();
    if (isSaveHistory)
        ChatMessageSaveManager::clear(arguments.contentType, sceneId());
}

void ChatController::clearAllMessages()
{
    // Called first because it also removes the stored copy; the messages it spares are cleared
    // afterwards.
    clearMessages();
    messages.edit().clear();
    messages.refresh();
}

std::optional<QString> ChatController::sessionId() const
{
    // The oldest message with a session id wins, so the conversation keeps the session it began
    // with.
    for (const ChatMessagePtr &message : messages()) {
        if (message->sessionId && !message->sessionId->isEmpty())
            return message->sessionId;
    }
    return std::nullopt;
}

void ChatController::dispose()
{
    if (m_disposed)
        return;
    // The destructor calls dispose() again, and the flag keeps that second call from saving the
    // history twice.
    m_disposed = true;
    listeners.clear();
    m_speechToText->close();
    focusNode.disconnect(this);
    stopStreaming();
    // A chat whose history never loaded keeps the saved one as it is.
    if (isSaveHistory && !m_isFirstInit && m_historyLoaded)
        ChatMessageSaveManager::saveMessages(arguments.contentType, messages(), sceneId());
}

} // namespace spoken
