/*
 * Sends the tutor's requests to the API server and turns each answer into a typed bean or plain
 * text. Most methods are one step: build the path or JSON body, then let api::convert apply a bean
 * reader to the data. The reasoning credential takes a longer path, because it is kept as JSON
 * text in one process-wide cache and checked against the server's clock before it is used again.
 * That cache is shared by all AiApi objects, so a credential fetched through one serves the
 * others.
 */
#include "common/repository/api/ai_api/AiApi.h"

#include "common/repository/api/ApiSupport.h"
#include "common/repository/model/JsonNesting.h"
#include "core/utils/TimeUtils.h"

namespace net {

using namespace model;
using model::ai_chat_tokens::AliToken;
using model::ai_chat_tokens::ChatStartData;
using model::ai_chat_tokens::QwToken;
using model::ai_chat_tokens::TranslateToEnglish;

namespace {

// A function-local static is built on first use, which avoids any dependence on the order of
// static initialisation. The reference gives callers write access without a lock, so use it from
// one thread.
QString &tokenCache()
{
    static QString text;
    return text;
}

std::optional<AiApi::Token> cachedToken()
{
    const QString text = tokenCache();
    if (text.isEmpty())
        return std::nullopt;
    try {
        // Both malformed JSON and a failing fromJson end in the catch below, so a bad cache leads
        // to a new fetch and not to an error for the caller.
        const Json json = model::json_nesting::parseOrThrow<Json>(text);
        return AiApi::Token::fromJson(json);
    } catch (const std::exception &) {
        return std::nullopt; // unreadable counts as absent
    }
}

} // namespace

QString AiApi::cachedTokenText() { return tokenCache(); }
// The text is stored unchecked; cachedToken finds out on the next read whether it can be used. An
// empty text clears the cache.
void AiApi::setCachedTokenText(const QString &json) { tokenCache() = json; }

bool AiApi::isUsable(std::optional<qint64> expiresAt, const QDateTime &now)
{
    // A missing, zero or negative expiry says nothing about the time left, so it counts as
    // expired.
    if (!expiresAt || *expiresAt <= 0)
        return false;
    qint64 expirySeconds = *expiresAt;
    // For example, 1700000000000 is divided to 1700000000, while 1700000000 has 10 digits and
    // stays as it is. Without this step a millisecond value would look valid for thousands of
    // years.
    if (expirySeconds >= 1000000000000LL) // 13 digits: milliseconds
        expirySeconds /= 1000;
    // The comparison is strict: with 61 seconds left the credential is usable, with exactly 60 it
    // is not. The margin leaves time for the request that will carry it.
    return expirySeconds - now.toSecsSinceEpoch() > kTokenMarginSeconds;
}

core::Future<TranslateToEnglish> AiApi::aiTranslateToEnglish(const QString &text)
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/scene/textTranslate"),
                                                Json{{"text", text.toStdString()}}, false),
                        &api::bean<TranslateToEnglish>);
}

core::Future<ChatStartData> AiApi::aiWordsStartContent(const QString &text)
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/chat/aiWordsStartContent"),
                                                Json{{"text", text.toStdString()}}, false),
                        &api::bean<ChatStartData>);
}

core::Future<ChatStartData> AiApi::aiSentenceStartContent(const QString &text)
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/chat/aiSentenceStartContent"),
                                                Json{{"text", text.toStdString()}}, false),
                        &api::bean<ChatStartData>);
}

core::Future<ai_scene_detail::SceneDetail> AiApi::aiFreeSystemDetail(qint64 sceneId)
{
    return api::convert(m_client,
                        api::getData(m_client, QStringLiteral("/scene/aiFreeSystemDetail?sceneId=") + api::encoded(sceneId),
                                     true),
                        &api::bean<ai_scene_detail::SceneDetail>);
}

core::Future<ai_scene_detail::SceneDetail> AiApi::sceneDetail(qint64 sceneId)
{
    return api::convert(m_client,
                        api::getData(m_client, QStringLiteral("/scene/sceneDetail?sceneId=") + api::encoded(sceneId), true),
                        &api::bean<ai_scene_detail::SceneDetail>);
}

core::Future<ai_scene_spoken::AiSceneSpoken> AiApi::aiSceneSpoken()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/scene/aiSceneSpoken"), false),
                        &api::bean<ai_scene_spoken::AiSceneSpoken>);
}

core::Future<scene_index_list_v2::SceneIndexListV2> AiApi::aiSceneIndexListV2()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/scene/sceneIndexListV2"), false),
                        &api::bean<scene_index_list_v2::SceneIndexListV2>);
}

core::Future<book_sentence_list::BookSentenceList> AiApi::sceneBookSentenceList(qint64 bookId)
{
    return api::convert(
        m_client,
        api::getData(m_client, QStringLiteral("/scene/sceneBookSentenceList?bookId=") + api::encoded(bookId), true),
        &api::bean<book_sentence_list::BookSentenceList>);
}

core::Future<scene_book_word::SceneBookWord> AiApi::sceneBookWordList(qint64 bookId)
{
    return api::convert(m_client,
                        api::postData(m_client, QStringLiteral("/sceneBook/loadSceneBookWordList"),
                                      Json{{"bookId", bookId}}, true),
                        &api::bean<scene_book_word::SceneBookWord>);
}

core::Future<QString> AiApi::createSceneBookPdfUrlNew(qint64 bookId)
{
    // Only the pdfUrl member of the answer is passed on, so callers get the address without a
    // bean.
    return api::convert(m_client,
                        api::postData(m_client, QStringLiteral("/scene/createSceneBookPdfUrlNew"),
                                      Json{{"bookId", bookId}}, true),
                        [](const Json &data) { return api::textAt(data, "pdfUrl"); });
}

core::Future<QString> AiApi::aiSceneInfo()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/scene/getAiInfo"), false),
                        [](const Json &data) {
                            // The data here is a bare string, not an object. The type is tested
                            // first because get<std::string>() throws on anything else, and this
                            // way the failure names the field and the expected type.
                            if (!data.is_string())
                                BeanReader::fail("data", "string", data);
                            return QString::fromStdString(data.get<std::string>());
                        });
}

// Works in three stages: read the cache, ask for the server time only if the cached expiry can be
// judged, then return the cached credential or fetch a new one.
core::Future<AiApi::Token> AiApi::getHuoShanReasoningAIToken()
{
    // The continuations capture the client and not this, because the AiApi object may be gone
    // before the server time or the answer arrives. The client must outlive both.
    DioInstance *client = &m_client;
    auto fetch = [client]() {
        return api::convert(*client, api::getData(*client, QStringLiteral("/chat/getHuoShanReasoningAIToken"), true),
                            [](const Json &data) {
                                Token token = Token::fromJson(data);
                                // Storing follows parsing, so the cache receives only text written
                                // back from a Token that could be read.
                                tokenCache() = QString::fromStdString(token.toJson().dump());
                                return token;
                            });
    };
    const std::optional<Token> cached = cachedToken();
    // isUsable would reject these cases at any time, so the server-time request is spared.
    if (!cached || !cached->expires_at || *cached->expires_at <= 0)
        return fetch();
    // The server's clock decides, so a wrongly set device clock neither keeps an expired
    // credential nor discards a good one.
    return core::getServerTime().then(client, [cached, fetch](const QDateTime &now) -> core::Future<Token> {
        if (isUsable(cached->expires_at, now))
            return core::Future<Token>::resolved(*cached);
        return fetch();
    });
}

core::Future<QwToken> AiApi::aiAliTempAiToken()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/chat/getTempAIToken"), true),
                        &api::bean<QwToken>);
}

core::Future<QwToken> AiApi::aiAliTempAiBotSentenceDialogueToken(const QString &appId)
{
    // The app id is text, unlike the numeric ids above, and is encoded so that a character such as
    // & does not end the query value.
    return api::convert(m_client,
                        api::getData(m_client, QStringLiteral("/chat/getTempAIBotTokenByAppId?appId=") + api::encoded(appId),
                                     true),
                        &api::bean<QwToken>);
}

core::Future<AliToken> AiApi::aiGetAliNlsAsrToken()
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/chat/getAliNlsAsrToken"), {}, true),
                        &api::bean<AliToken>);
}

} // namespace net
