#pragma once

// The AI home's controller: the greeting card's texts and the scene dialogues
// ("/scene/aiSceneSpoken"), then the scene-book kinds with their books
// ("/scene/sceneIndexListV2"), and what the home's taps open. No widget header: tests drive
// it headless.

#include "common/repository/api/ai_api/AiApi.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <functional>
#include <vector>

class QWidget;

namespace spoken {

struct AiChatPageArguments;

// The card's texts when the server leaves them out (an empty text stays empty).
inline const QString kSpokenTitleFallback = QStringLiteral("hi，你好呀！");
inline const QString kSpokenDescFallback = QStringLiteral("我是英语老师 pemma，快来跟我交流试试吧～");
inline const QString kSpokenDescMessageFallback =
    QStringLiteral("这是一个基于大语言模型的口语助手，你可以与它进行对话，获取口语建议。");
inline const QString kSpokenDeepTitleFallback = QStringLiteral("AI口语助手");

class SpokenAiIndexController : public core::BaseController {
    Q_OBJECT
public:
    using SceneList = model::ai_scene_spoken::SceneList;
    using SceneBookInfo = model::scene_index_list_v2::SceneBookInfo;
    using SceneKind = model::scene_index_list_v2::SceneKindV2Pojo;

    // The top bar's height in design units; scrolling further turns it white.
    static constexpr double kTopBarHeight = 46;

    explicit SpokenAiIndexController(QObject *parent = nullptr);

    // Computed once, at creation: 16 scaled in the landscape layout, 12 in the portrait.
    const double horizontalInset;
    core::Observable<bool> isScrolled{false};
    core::Observable<int> selectedKindIndex{0};
    std::optional<model::ai_scene_spoken::AiSceneSpoken> sceneSpoken;
    std::optional<model::scene_index_list_v2::SceneIndexListV2> sceneIndexList;

    // The card's texts, with the fallbacks for absent fields.
    QString spokenTitle() const;
    QString spokenDesc() const;
    QString spokenDescMessage() const;
    QString spokenDeepTitle() const;

    // The scene dialogues (empty when absent); the kinds (empty when absent).
    std::vector<SceneList> scenes() const;
    std::vector<SceneKind> kinds() const;
    // The selected kind's books, empty when the kind or its list is absent.
    std::vector<SceneBookInfo> selectedBooks() const;
    // How the chips stand: landscape one row; portrait the first four, then the rest.
    static std::vector<std::vector<SceneList>> sceneRows(const std::vector<SceneList> &scenes, bool landscape);

    // A vertical scroll update of the page (offset in pixels; the top bar's height scaled).
    void onScroll(double offset, double topBarHeight);
    void selectKind(int index);

    // The free dialogue / a scene dialogue; each runs the login check first (`context` for
    // the dialog). The arguments are those the chat page gets.
    AiChatPageArguments freeDialogueArguments() const;
    static AiChatPageArguments sceneDialogueArguments(const SceneList &scene);
    void startDialogue(QWidget *context = nullptr);
    void startSpecialDialogue(const SceneList &scene, QWidget *context = nullptr);
    // A book card: the login check, then the practice page over the selected kind's books.
    void openBook(int index, QWidget *context = nullptr);

protected:
    core::Future<void> loadData() override;

private:
    net::AiApi m_aiApi;
};

} // namespace spoken
