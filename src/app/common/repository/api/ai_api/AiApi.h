#pragma once

// The tutor's endpoints of the API server: scenes, scene books, opening data, translation,
// the disclaimer and the short-lived credentials of the outside AI services. A plain object
// made wherever it is needed; the only thing kept is the reasoning credential, in memory for
// the process (never in the preference store, never logged).

#include "common/http/DioInstance.h"
#include "common/repository/model/ai_chat/AiChatTokens.h"
#include "common/repository/model/ai_chat/AiSceneDetail.h"
#include "common/repository/model/ai_chat/AiSceneSpoken.h"
#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "common/repository/model/ai_chat/SceneBookWord.h"
#include "common/repository/model/ai_chat/SceneIndexListV2.h"

namespace net {

class AiApi {
public:
    using Token = model::ai_chat_tokens::HuoShanReasoningAiToken;
    // A cached reasoning credential is used while more than this many seconds are left.
    static constexpr qint64 kTokenMarginSeconds = 60;
    static inline const QString kTokenCacheName = QStringLiteral("huoShanReasoningAiToken");

    explicit AiApi(DioInstance &client = DioInstance::instance()) : m_client(client) {}

    core::Future<model::ai_chat_tokens::TranslateToEnglish> aiTranslateToEnglish(const QString &text);
    core::Future<model::ai_chat_tokens::ChatStartData> aiWordsStartContent(const QString &text);
    core::Future<model::ai_chat_tokens::ChatStartData> aiSentenceStartContent(const QString &text);
    core::Future<model::ai_scene_detail::SceneDetail> aiFreeSystemDetail(qint64 sceneId);
    core::Future<model::ai_scene_detail::SceneDetail> sceneDetail(qint64 sceneId);
    core::Future<model::ai_scene_spoken::AiSceneSpoken> aiSceneSpoken();
    core::Future<model::scene_index_list_v2::SceneIndexListV2> aiSceneIndexListV2();
    core::Future<model::book_sentence_list::BookSentenceList> sceneBookSentenceList(qint64 bookId);
    core::Future<model::scene_book_word::SceneBookWord> sceneBookWordList(qint64 bookId);
    core::Future<QString> createSceneBookPdfUrlNew(qint64 bookId);
    // The disclaimer text.
    core::Future<QString> aiSceneInfo();
    // The cached credential while it has more than a minute left, else a fresh one.
    core::Future<Token> getHuoShanReasoningAIToken();
    core::Future<model::ai_chat_tokens::QwToken> aiAliTempAiToken();
    core::Future<model::ai_chat_tokens::QwToken> aiAliTempAiBotSentenceDialogueToken(const QString &appId);
    core::Future<model::ai_chat_tokens::AliToken> aiGetAliNlsAsrToken();

    // Whether a credential expiring at `expiresAt` (seconds, or milliseconds when it has 13
    // digits) is still usable at `now`.
    static bool isUsable(std::optional<qint64> expiresAt, const QDateTime &now);
    // The in-memory credential cache (the JSON text of the four fields); tests reset it.
    static QString cachedTokenText();
    static void setCachedTokenText(const QString &json);

private:
    DioInstance &m_client;
};

} // namespace net
