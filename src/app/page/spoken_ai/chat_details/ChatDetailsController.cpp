/*
 * Loads what a chat of the given kind needs, hands it to the ChatController and answers the page's
 * taps. loadData() keeps a fixed order: requests, start message, intro where the kind has one,
 * bot, then showSuccess(). What the requests bring stays in public fields for the page and later
 * actions; sceneDetail, for one, also feeds the AI help. AI help, word look-up and disclaimer have
 * a flag each, which turns a second call into a settled future while the first is under way.
 */
#include "page/spoken_ai/chat_details/ChatDetailsController.h"

#include "common/interaction/WordClick.h"
#include "common/repository/api/ApiRequest.h"
#include "core/utils/Toast.h"

namespace spoken {

namespace {

DisclaimerPresenter &disclaimerPresenter()
{
    static DisclaimerPresenter presenter;
    return presenter;
}

// A missing or empty id gives 0, "17" gives 17, and "abc" throws std::invalid_argument instead of
// passing for scene 0.
qint64 sceneIdOf(const AiChatPageArguments &arguments)
{
    const QString id = arguments.sceneList ? arguments.sceneList->sceneId.value_or(QString()) : QString();
    if (id.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("scene id is not a number");
    return value;
}

} // namespace

void setDisclaimerPresenter(DisclaimerPresenter presenter) { disclaimerPresenter() = std::move(presenter); }

// Without an installed presenter nothing is shown and the future is already settled, so callers
// can wait on it either way.
core::Future<void> presentDisclaimer(const QString &text)
{
    if (!disclaimerPresenter())
        return core::Future<void>::resolved();
    return disclaimerPresenter()(text);
}

// BaseController is built before ChatReadAloud, which therefore receives a usable QObject as the
// owner of its player.
ChatDetailsController::ChatDetailsController(AiChatPageArguments args, QObject *parent)
    : core::BaseController(parent),
      ChatReadAloud(this),
      arguments(std::move(args)),
      m_chat(new ChatController(this)),
      m_aiToolApi(new net::AiToolApi(this))
{
}

ChatDetailsController::~ChatDetailsController() = default;

QString ChatDetailsController::title() const
{
    switch (arguments.contentType) {
    case AiContentType::word:
        return QStringLiteral("AI学单词");
    case AiContentType::sentence:
        return QStringLiteral("AI学句子");
    case AiContentType::translate:
        return QStringLiteral("AI对话");
    case AiContentType::otherScene: {
        const QString name = arguments.sceneList ? arguments.sceneList->sceneName.value_or(QString()) : QString();
        return name.isEmpty() ? QStringLiteral("聊天详情") : name;
    }
    case AiContentType::analysis:
        return QStringLiteral("AI解析");
    }
    return {};
}

// Ids are drawn from the ChatController, which also keeps the messages, instead of being counted
// here.
ChatMessagePtr ChatDetailsController::newMessage(ChatRoleEnum role, const QString &text, MessageType type)
{
    return std::make_shared<ChatMessageModel>(m_chat->nextId(), role, text, type);
}

void ChatDetailsController::onInit()
{
    // Both listeners are in place before init(), so anything it reports is already heard.
    m_chat->listeners.append(std::function<void()>([this]() { update(); }));
    m_chat->listeners.append(std::function<void(const ChatMessagePtr &)>([this](const ChatMessagePtr &message) {
        // A broken-off answer is not read out as if it were the teacher's whole reply.
        if (arguments.contentType == AiContentType::translate && !message->isIncomplete())
            handleVoicePlay(message);
    }));
    m_chat->init(arguments);
    core::BaseController::onInit();
}

// The scene detail is fetched ahead of the switch because the free and scene dialogues build their
// bot from its systemInfo; the other kinds start from a settled future and go straight on.
core::Future<void> ChatDetailsController::loadData()
{
    showLoading();
    const AiContentType type = arguments.contentType;
    auto detail = core::Future<void>::resolved();
    if (type == AiContentType::translate || type == AiContentType::otherScene) {
        // A free dialogue without a scene asks for id 0; with one it sends that scene's id, as
        // scene dialogues do.
        const qint64 sceneId = type == AiContentType::translate && !arguments.sceneList ? 0 : sceneIdOf(arguments);
        detail = m_aiApi.aiFreeSystemDetail(sceneId).then(
            this, [this](const model::ai_scene_detail::SceneDetail &found) { sceneDetail = found; });
    }
    return detail.then(this, [this, type]() -> core::Future<void> {
        const QString text = arguments.text.value_or(QString());
        switch (type) {
        case AiContentType::word:
        case AiContentType::sentence: {
            // Word and sentence chats differ only in this request; the reply supplies both the
            // opening message and the bot's system text.
            auto start = type == AiContentType::word ? m_aiApi.aiWordsStartContent(text)
                                                     : m_aiApi.aiSentenceStartContent(text);
            return start.then(this, [this](const model::ai_chat_tokens::ChatStartData &data) {
                chatStartData = data;
                m_chat->initStartMessage(
                    newMessage(ChatRoleEnum::assistant, data.startContent.value_or(QString()), MessageType::system));
                m_chat->buildHuoshanReasoningBot(data.systemInfo.value_or(QString()));
                showSuccess();
            });
        }
        case AiContentType::translate: {
            aiSceneSpoken = arguments.aiSceneSpoken;
            const QString opening =
                aiSceneSpoken ? aiSceneSpoken->openSentence.value_or(QString()) : QString();
            // The intro and the bot wait until the start message has settled; the bool it settles
            // with is not used.
            return m_chat->initStartMessage(newMessage(ChatRoleEnum::assistant, opening, MessageType::system))
                .then(this, [this, opening](bool) {
                    m_chat->addIntroMessage(newMessage(ChatRoleEnum::system, opening, MessageType::intro));
                    m_chat->buildHuoshanReasoningBot(
                        opening, sceneDetail ? sceneDetail->systemInfo.value_or(QString()) : QString());
                    showSuccess();
                });
        }
        case AiContentType::otherScene: {
            sceneList = arguments.sceneList;
            const QString prologue = sceneList ? sceneList->prologue.value_or(QString()) : QString();
            const QString name = sceneList ? sceneList->sceneName.value_or(QString()) : QString();
            return m_chat->initStartMessage(newMessage(ChatRoleEnum::assistant, prologue, MessageType::system))
                .then(this, [this, name](bool) {
                    m_chat->addIntroMessage(newMessage(ChatRoleEnum::system, name, MessageType::intro));
                    // The first text is empty here; what the bot gets is the scene detail's
                    // systemInfo, or an empty text when there is none.
                    m_chat->buildHuoshanReasoningChineseBot(
                        QString(), sceneDetail ? sceneDetail->systemInfo.value_or(QString()) : QString());
                    showSuccess();
                });
        }
        case AiContentType::analysis:
            return loadAnalysis();
        }
        return core::Future<void>::resolved();
    });
}

// Makes two requests in a row: the first gives the bot's system text, the second the analysis, its
// tags and the bot id. The analysed text itself becomes the start message.
core::Future<void> ChatDetailsController::loadAnalysis()
{
    const QString text = arguments.text.value_or(QString());
    return m_aiApi.aiSentenceStartContent(text).then(this, [this, text](const model::ai_chat_tokens::ChatStartData &start) {
        const qint64 sentenceId = arguments.sentenceId.value_or(0);
        // "past_exam" asks for the exam detail; any other value, or none, asks for the book one. A
        // missing sentence id is sent as 0.
        auto request = arguments.extraParam == QStringLiteral("past_exam") ? api().realExamSenAIDetail(sentenceId)
                                                                           : api().swBookSenAlDetail(sentenceId);
        return request.then(this, [this, text, start](const model::sw_book_sen_ai_detail::SwBookSenAIDetailModel &detail) {
            analysisDetail = detail;
            std::vector<model::ai_chat_tokens::TagList> tags;
            // An absent list gives no tags, and absent types or names become empty texts.
            for (const auto &item : detail.tagList.value_or(std::vector<model::sw_book_sen_ai_detail::TagListItem>{}))
                tags.push_back({item.type.value_or(QString()), item.name.value_or(QString())});
            chatStartData = chatStartData.value_or(model::ai_chat_tokens::ChatStartData{})
                                .copyWith(detail.chatBotId.value_or(QString()), tags);
            sentenceTranslation = arguments.translation;
            // Set before the start message goes in, so the flag already holds when
            // initStartMessage() runs.
            m_chat->isSaveHistory = false;
            m_chat->initStartMessage(newMessage(ChatRoleEnum::assistant, text, MessageType::system));
            m_chat->buildHuoshanReasoningChineseBot(text, start.systemInfo.value_or(QString()));
            showSuccess();
        });
    });
}

// A read-out still being synthesised counts as playing, since handleVoicePlay() sets the mark
// first, so it is cancelled as well.
void ChatDetailsController::cancelPlay()
{
    if (isPlaying())
        stopPlaying();
}

core::Future<void> ChatDetailsController::onCallAiHelp()
{
    if (isAiHelpLoading())
        return core::Future<void>::resolved();
    isAiHelpLoading = true;
    return m_aiApi.getHuoShanReasoningAIToken()
        .then(this,
              [this](const net::AiApi::Token &token) {
                  // The system entry comes first, then the chat's own: four hint entries give a
                  // context of five. Without a scene detail the system content is an empty text.
                  model::Json context = model::Json::array();
                  context.push_back(
                      {{"role", "system"},
                       {"content", (sceneDetail ? sceneDetail->intelSystemInfo.value_or(QString()) : QString()).toStdString()}});
                  for (const model::Json &entry : m_chat->hintParams())
                      context.push_back(entry);
                  return m_aiToolApi->aiGetHuoShanReasoningChat(context, token);
              })
        .recover(this, [](const core::Failure &) { return std::optional<QString>(); })
        .then(this, [this](const std::optional<QString> &reply) {
            // Reached after a failure too, because recover() has turned it into no reply: the flag
            // drops and the toast shows in both cases.
            isAiHelpLoading = false;
            if (!reply || reply->isEmpty()) {
                core::showToast(kAiHelpFailedText);
                return;
            }
            m_chat->addHintMessage(*reply);
        });
}

core::Future<void> ChatDetailsController::showWordDialog(const QString &word)
{
    if (isWordDialogShowing || m_chat->isVoiceRecording())
        return core::Future<void>::resolved();
    isWordDialogShowing = true;
    interaction::WordTapOptions options;
    // The options go to a shared instance, so the callback holds a guarded pointer in case this
    // controller goes first.
    options.onShow = [self = QPointer<ChatDetailsController>(this)]() {
        if (self)
            self->cancelPlay();
    };
    // A failed look-up ends quietly, and the flag drops either way, so the next tap is taken
    // again.
    return interaction::WordClick::instance()
        .handleWordTap(nullptr, word, options)
        .recover(this, [](const core::Failure &) {})
        .finally(this, [this]() { isWordDialogShowing = false; });
}

core::Future<void> ChatDetailsController::showWarningDialog()
{
    // Raised from the tap on, so a second tap while the text is still on its way asks for it
    // again no more than it opens a second dialog.
    if (isDisclaimerShowing)
        return core::Future<void>::resolved();
    isDisclaimerShowing = true;
    // Fetched once and then reused by later openings; a failed fetch stores nothing, so the next
    // tap asks again.
    auto text = disclaimerText ? core::Future<QString>::resolved(*disclaimerText) : m_aiApi.aiSceneInfo();
    return text
        .then(this,
              [this](const QString &fetched) -> core::Future<void> {
                  disclaimerText = fetched;
                  return presentDisclaimer(fetched);
              })
        .finally(this, [this]() { isDisclaimerShowing = false; });
}

void ChatDetailsController::onClose()
{
    // The chat and the player are released before the base class closes.
    m_chat->dispose();
    disposeReadAloud();
    core::BaseController::onClose();
}

} // namespace spoken
