#pragma once

// The chat page's controller: prepares the chat for its kind (requests, first messages, the
// bot with its system texts) and serves the screen's actions: read-aloud, the AI help
// "智能助答", the look-up of a tapped word and the disclaimer. The messages, sending, the bots
// and the history belong to its ChatController.

#include "common/repository/api/ai_api/AiApi.h"
#include "common/repository/api/ai_api/AiToolApi.h"
#include "common/repository/model/SwBookSenAiDetail.h"
#include "core/base/BaseController.h"
#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/chat/ChatReadAloud.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"

#include <functional>

namespace spoken {

inline const QString kAiHelpFailedText = QStringLiteral("智能助答失败，请稍后重试");

// Shows the disclaimer dialog; settles when it has closed. The widget layer installs it.
using DisclaimerPresenter = std::function<core::Future<void>(const QString &text)>;
void setDisclaimerPresenter(DisclaimerPresenter presenter);
core::Future<void> presentDisclaimer(const QString &text);

class ChatDetailsController : public core::BaseController, public ChatReadAloud {
    Q_OBJECT
public:
    explicit ChatDetailsController(AiChatPageArguments arguments, QObject *parent = nullptr);
    ~ChatDetailsController() override;

    const AiChatPageArguments arguments;
    ChatController *chatController() const override { return m_chat; }

    core::Observable<bool> isAiHelpLoading{false};
    core::Observable<bool> isIntroCollapsed{false};
    core::Observable<bool> isWelcomePlaying{true};

    std::optional<model::ai_chat_tokens::ChatStartData> chatStartData;
    std::optional<model::ai_scene_spoken::AiSceneSpoken> aiSceneSpoken;
    std::optional<model::ai_scene_spoken::SceneList> sceneList;
    std::optional<QString> sentenceTranslation;
    std::optional<model::sw_book_sen_ai_detail::SwBookSenAIDetailModel> analysisDetail;
    std::optional<model::ai_scene_detail::SceneDetail> sceneDetail;
    bool isWordDialogShowing = false;
    std::optional<QString> disclaimerText;
    bool isDisclaimerShowing = false;

    // The page title of the chat's kind.
    QString title() const;

    void onInit() override;
    void onClose() override;

    void cancelPlay();
    core::Future<void> onCallAiHelp();
    core::Future<void> showWordDialog(const QString &word);
    core::Future<void> showWarningDialog();

protected:
    core::Future<void> loadData() override;

private:
    ChatMessagePtr newMessage(ChatRoleEnum role, const QString &text, MessageType type);
    core::Future<void> loadAnalysis();

    ChatController *m_chat;
    net::AiApi m_aiApi;
    net::AiToolApi *m_aiToolApi;
};

} // namespace spoken
