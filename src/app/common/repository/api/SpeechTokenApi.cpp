/*
 * Fetches temporary credentials for speech synthesis and OCR and hands them to the speech layer.
 * ServerSpeechApi is a thin adapter that forwards each request to TtsApi, UserSelfBookApi or
 * SystemApi and reads only the learner's id itself. The login state comes from the shared
 * UserInfoController at the moment of the call.
 */
#include "common/repository/api/SpeechTokenApi.h"

#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/repository/api/AccountApi.h"
#include "common/repository/api/ApiSupport.h"
#include "common/repository/api/BookshelfApi.h"

namespace net {

using media::hs_tts_token_json::HsTtsTokenJson;
using media::huo_shan_ocr_bean::HuoShanOcrBean;

namespace {

bool learnerLoggedIn()
{
    auto *user = core::UserInfoController::to();
    // A missing controller counts as logged out; the null test must stay first.
    return user && user->isLogin();
}

} // namespace

TtsApi &TtsApi::instance()
{
    static TtsApi api;
    return api;
}

core::Future<std::optional<HsTtsTokenJson>> TtsApi::getHuoShanTtsToken()
{
    // An already resolved future lets callers chain in the same way whether or not a request was
    // sent.
    if (!learnerLoggedIn())
        return core::Future<std::optional<HsTtsTokenJson>>::resolved(std::nullopt);
    auto &dio = DioInstance::instance();
    return api::convert(dio, api::getData(dio, QStringLiteral("/chat/getHuoShanTTsToken"), true),
                        [](const model::Json &data) {
                            return std::optional<HsTtsTokenJson>(media::wire::fromJson<HsTtsTokenJson>(data));
                        });
}

core::Future<HuoShanOcrBean> UserSelfBookApi::getHuoShanOcrToken()
{
    return api::convert(m_client,
                        api::getData(m_client, QStringLiteral("/userSelfBook/getHuoShanOcrTempAIBotToken?botType=100"),
                                     true),
                        [](const model::Json &data) { return media::wire::fromJson<HuoShanOcrBean>(data); });
}

core::Future<qint64> ServerSpeechApi::nowTimestamp() { return SystemApi::instance().getNowTimestamp(); }

core::Future<std::optional<HsTtsTokenJson>> ServerSpeechApi::huoShanTtsToken()
{
    return TtsApi::instance().getHuoShanTtsToken();
}

// The UserSelfBookApi is a temporary, gone before the answer arrives, so the conversion in
// getHuoShanOcrToken must not capture this.
core::Future<HuoShanOcrBean> ServerSpeechApi::huoShanOcrToken() { return UserSelfBookApi().getHuoShanOcrToken(); }

QString ServerSpeechApi::learnerId() const
{
    auto *user = core::UserInfoController::to();
    // An empty id stands for no controller, no login, no user record and a record without domainId
    // alike.
    if (!user || !user->isLogin() || !user->user())
        return {};
    return user->user()->domainId.value_or(QString());
}

} // namespace net
