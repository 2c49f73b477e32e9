/*
 * Loads the data of the AI home and turns it into what the view shows and what its taps open. Two
 * requests run in sequence and fill two optional fields; the getters read these and give fallback
 * texts or empty lists while a field or one of its parts is absent. The selected kind and the
 * scrolled flag are observables that the view watches. The three tap handlers check the login
 * before they open a page.
 */
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexController.h"

#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"
#include "widget/dialog/PlatformDialog.h"

namespace spoken {

namespace {

QString orFallback(const model::Text &field, const QString &fallback) { return field ? *field : fallback; }

} // namespace

SpokenAiIndexController::SpokenAiIndexController(QObject *parent)
    : core::BaseController(parent), horizontalInset(core::SizeExtension::dw(16, 12))
{
}

core::Future<void> SpokenAiIndexController::loadData()
{
    showLoading();
    // One after the other: the index is asked for only once the card's data has arrived.
    return m_aiApi.aiSceneSpoken()
        .then(this,
              [this](const model::ai_scene_spoken::AiSceneSpoken &spoken) {
                  // Captures the first answer by value, since the reference is good only during
                  // the outer callback. Both fields are set together here and before showSuccess,
                  // so whoever reacts to the success state finds the texts and the kinds of the
                  // same load.
                  return m_aiApi.aiSceneIndexListV2().then(
                      this, [this, spoken](const model::scene_index_list_v2::SceneIndexListV2 &index) {
                          sceneSpoken = spoken;
                          sceneIndexList = index;
                          showSuccess();
                      });
              });
}

QString SpokenAiIndexController::spokenTitle() const
{
    // The fallback covers two cases: no answer stored yet, which is turned into an empty Text
    // here, and an answer without this field. The three getters below work the same way.
    return orFallback(sceneSpoken ? sceneSpoken->spokenTitle : model::Text{}, kSpokenTitleFallback);
}

QString SpokenAiIndexController::spokenDesc() const
{
    return orFallback(sceneSpoken ? sceneSpoken->spokenDesc : model::Text{}, kSpokenDescFallback);
}

QString SpokenAiIndexController::spokenDescMessage() const
{
    return orFallback(sceneSpoken ? sceneSpoken->spokenDescMessage : model::Text{}, kSpokenDescMessageFallback);
}

QString SpokenAiIndexController::spokenDeepTitle() const
{
    return orFallback(sceneSpoken ? sceneSpoken->spokenDeepTitle : model::Text{}, kSpokenDeepTitleFallback);
}

std::vector<SpokenAiIndexController::SceneList> SpokenAiIndexController::scenes() const
{
    if (!sceneSpoken || !sceneSpoken->sceneList)
        return {};
    return *sceneSpoken->sceneList;
}

std::vector<SpokenAiIndexController::SceneKind> SpokenAiIndexController::kinds() const
{
    if (!sceneIndexList || !sceneIndexList->sceneKindV2PojoList)
        return {};
    return *sceneIndexList->sceneKindV2PojoList;
}

// The index is checked here because selectKind stores it unchecked; a shorter kind list after a
// new load can also leave it out of range.
std::vector<SpokenAiIndexController::SceneBookInfo> SpokenAiIndexController::selectedBooks() const
{
    const std::vector<SceneKind> all = kinds();
    const int index = selectedKindIndex();
    if (index < 0 || index >= int(all.size()) || !all[size_t(index)].sceneBookInfoList)
        return {};
    return *all[size_t(index)].sceneBookInfoList;
}

std::vector<std::vector<SpokenAiIndexController::SceneList>>
SpokenAiIndexController::sceneRows(const std::vector<SceneList> &scenes, bool landscape)
{
    if (scenes.empty())
        return {};
    if (landscape)
        return {scenes};
    std::vector<std::vector<SceneList>> rows;
    // The min keeps the end iterator within the list: 3 scenes give one row of 3, 4 give one row
    // of 4, and 6 give rows of 4 and 2. An empty second row is not produced.
    rows.emplace_back(scenes.begin(), scenes.begin() + std::min<size_t>(4, scenes.size()));
    if (scenes.size() > 4)
        rows.emplace_back(scenes.begin() + 4, scenes.end());
    return rows;
}

void SpokenAiIndexController::onScroll(double offset, double topBarHeight) { isScrolled = offset > topBarHeight; }

void SpokenAiIndexController::selectKind(int index) { selectedKindIndex = index; }

AiChatPageArguments SpokenAiIndexController::freeDialogueArguments() const
{
    AiChatPageArguments arguments;
    arguments.contentType = AiContentType::translate;
    arguments.aiSceneSpoken = sceneSpoken;
    return arguments;
}

AiChatPageArguments SpokenAiIndexController::sceneDialogueArguments(const SceneList &scene)
{
    AiChatPageArguments arguments;
    arguments.contentType = AiContentType::otherScene;
    // A present but blank AiSceneSpoken, unlike the free dialogue, which passes on the loaded one;
    // the chosen scene travels in sceneList.
    arguments.aiSceneSpoken = model::ai_scene_spoken::AiSceneSpoken{};
    arguments.sceneList = scene;
    return arguments;
}

void SpokenAiIndexController::startDialogue(QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    openChatPage(freeDialogueArguments());
}

void SpokenAiIndexController::startSpecialDialogue(const SceneList &scene, QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    openChatPage(sceneDialogueArguments(scene));
}

// The index counts within the selected kind's books as they are at the time of the tap, so an
// index beyond that list opens nothing. The practice page gets the whole list with the index, not
// just the one book. An unset opener makes the tap do nothing.
void SpokenAiIndexController::openBook(int index, QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    const std::vector<SceneBookInfo> books = selectedBooks();
    if (index < 0 || index >= int(books.size()))
        return;
    if (SpokenOpeners::instance().practice)
        SpokenOpeners::instance().practice(context, books, index);
}

} // namespace spoken
