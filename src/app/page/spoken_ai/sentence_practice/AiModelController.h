#pragma once

// The practice page's "AI对话" tab: a chat with the teacher in the open book's scene, bound to
// the scene's application-chat bot. A plain object the practice page owns; nothing of this chat
// is stored, and every scene load starts afresh. Only the scene asked for last may touch the
// chat, so a slow answer for an earlier scene never mixes into the current one.

#include "common/repository/api/ai_api/AiApi.h"
#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/chat/ChatReadAloud.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace spoken {

class AiModelController : public QObject, public ChatReadAloud {
    Q_OBJECT
public:
    explicit AiModelController(QObject *parent = nullptr);
    ~AiModelController() override;

    ChatController *chatController() const override { return m_chat; }

    std::function<void()> onUpdate;
    std::optional<model::ai_scene_spoken::SceneList> sceneList;
    std::optional<qint64> currentSceneId;
    bool isWordDialogShowing = false;

    // The tab became the selected one: stops read-aloud and loads the scene when it differs
    // from the one last asked for.
    void reRefreshAiChat(std::optional<qint64> sceneId);
    core::Future<void> initData(qint64 sceneId);
    core::Future<void> showWordDialog(const QString &word, QWidget *context = nullptr);
    void cancelPlay();
    void dispose();

private:
    void updateState(const std::function<void()> &action = {});
    void readAloudChanged() override { updateState(); }

    ChatController *m_chat;
    net::AiApi m_aiApi;
    int m_loadGeneration = 0;
    bool m_disposed = false;
};

} // namespace spoken
