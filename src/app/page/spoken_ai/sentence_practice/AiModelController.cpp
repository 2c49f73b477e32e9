/*
 * Runs a chat tied to one scene and lets a view follow it through the single onUpdate callback. A
 * scene load goes from the scene's details through the chat's init, an emptied message list and an
 * opening message to the dialogue bot. These steps are asynchronous, and each first checks that
 * its load is still the newest and that dispose has not run. Read-aloud comes from the
 * ChatReadAloud base and is stopped when the tab is chosen again or a word dialog opens.
 */
#include "page/spoken_ai/sentence_practice/AiModelController.h"

#include "common/interaction/WordClick.h"

#include <QDateTime>
#include <QPointer>

namespace spoken {

AiModelController::AiModelController(QObject *parent)
    : QObject(parent), ChatReadAloud(this), m_chat(new ChatController(this))
{
    // Nothing of this chat is loaded from, saved to or cleared in the stored history.
    m_chat->isSaveHistory = false;
    m_chat->listeners.append(std::function<void()>([this]() { updateState(); }));
}

AiModelController::~AiModelController() { dispose(); }

// The action runs before the callback, so the view redraws from the changed state. onUpdate is
// empty until a view sets it and again after dispose, hence the check.
void AiModelController::updateState(const std::function<void()> &action)
{
    if (action)
        action();
    if (onUpdate)
        onUpdate();
}

void AiModelController::reRefreshAiChat(std::optional<qint64> sceneId)
{
    if (isPlaying())
        cancelPlay();
    if (sceneId && sceneId != currentSceneId) {
        // Noted before the load answers, so a repeated call for the same scene starts no second
        // load. With scene 5 noted, a call with 5 only stops playback, while 7 replaces it and
        // loads; an empty id leaves the chat as it is.
        currentSceneId = sceneId;
        initData(*sceneId);
    }
}

core::Future<void> AiModelController::initData(qint64 sceneId)
{
    // The first load holds generation 1. If another load begins meanwhile, the member becomes 2,
    // and the callbacks of the first find 1 != 2 and resolve without touching the chat.
    const int generation = ++m_loadGeneration;
    auto latest = [this, generation]() { return generation == m_loadGeneration && !m_disposed; };
    return m_aiApi.sceneDetail(sceneId)
        .then(this,
              [this, latest](const model::ai_scene_detail::SceneDetail &detail) -> core::Future<void> {
                  if (!latest())
                      return core::Future<void>::resolved();
                  const QString prologue = detail.prologue.value_or(QString());
                  sceneList = model::ai_scene_spoken::SceneList{}.copyWith(
                      detail.autoId.value_or(QStringLiteral("null")), detail.icon, detail.prologue, detail.name);
                  sceneList->descInfo = QString();
                  sceneList->systemInfo.reset();
                  AiChatPageArguments arguments;
                  arguments.contentType = AiContentType::otherScene;
                  arguments.aiSceneSpoken = model::ai_scene_spoken::AiSceneSpoken{};
                  arguments.sceneList = sceneList;
                  return m_chat->init(arguments).then(this, [this, latest, detail, prologue]() -> core::Future<void> {
                      if (!latest())
                          return core::Future<void>::resolved();
                      auto opening = std::make_shared<ChatMessageModel>(QDateTime::currentMSecsSinceEpoch(),
                                                                        ChatRoleEnum::assistant, prologue,
                                                                        MessageType::system);
                      // Switched off once more after init and ahead of clearAllMessages, so the
                      // clearing leaves the stored history alone.
                      m_chat->isSaveHistory = false;
                      m_chat->clearAllMessages();
                      return m_chat->initStartMessage(opening).then(
                          this, [this, latest, detail, prologue](bool) -> core::Future<void> {
                              if (!latest())
                                  return core::Future<void>::resolved();
                              // The bot is built before initDialogueRobot is called, and both get
                              // the same prologue that the opening message carries.
                              m_chat->buildQianwenTranslateSentenceDialogueBot(detail.aliAppId.value_or(QString()),
                                                                              prologue);
                              return m_chat->initDialogueRobot(prologue).then(
                                  this, [this, latest](const std::optional<QString> &) {
                                      if (latest())
                                          updateState();
                                  });
                          });
                  });
              })
        .onFailed(this, [this, generation, sceneId](const core::Failure &) {
            // Forget the failed scene, so choosing the tab again for this book tries again.
            if (generation == m_loadGeneration && currentSceneId == sceneId)
                currentSceneId.reset();
        });
}

void AiModelController::cancelPlay()
{
    // A view may still call this while it is being destroyed, after dispose has already shut down
    // read-aloud and the chat.
    if (m_disposed)
        return;
    stopPlaying();
    updateState();
}

core::Future<void> AiModelController::showWordDialog(const QString &word, QWidget *context)
{
    if (isWordDialogShowing || m_chat->isVoiceRecording())
        return core::Future<void>::resolved();
    isWordDialogShowing = true;
    interaction::WordTapOptions options;
    // The dialog can open after this controller is gone, so the callback holds a QPointer.
    // Playback stops only when the dialog really shows, not on a look-up that is refused.
    options.onShow = [self = QPointer<AiModelController>(this)]() {
        if (self)
            self->cancelPlay();
    };
    // The look-up's future settles however it ends (dialog closed, refused, failed, no entry).
    return interaction::WordClick::instance()
        .handleWordTap(context, word, options)
        .recover(this, [](const core::Failure &) {})
        .finally(this, [this]() { isWordDialogShowing = false; });
}

void AiModelController::dispose()
{
    if (m_disposed)
        return;
    // Set first, so the callbacks of a load still under way see it and stop. onUpdate is emptied
    // next, so shutting down read-aloud cannot reach the view.
    m_disposed = true;
    onUpdate = {};
    disposeReadAloud();
    m_chat->dispose();
}

} // namespace spoken
