#pragma once

// What the speech services need from the API server and the logged-in learner: the server
// time that signs scoring requests, the short-lived speech-synthesis token, the temporary
// photo-recognition token and the learner's id. The server channel installs its
// implementation at start-up; tests install a fake. Until one is installed every call fails
// with "not_implemented".

#include "common/repository/model/HsTtsTokenJson.h"
#include "common/repository/model/HuoShanOcrBean.h"
#include "core/async/Future.h"

#include <memory>
#include <optional>

namespace media {

class SpeechServerApi {
public:
    virtual ~SpeechServerApi() = default;

    // The server's current time ("/ability/getNowTimestamp").
    virtual core::Future<qint64> nowTimestamp() = 0;
    // The synthesis token ("/chat/getHuoShanTTsToken"); nothing when no learner is logged in.
    virtual core::Future<std::optional<hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() = 0;
    // A new recognition token for every call ("/userSelfBook/getHuoShanOcrTempAIBotToken").
    virtual core::Future<huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() = 0;
    // The logged-in learner's domainId; empty when nobody is logged in.
    virtual QString learnerId() const = 0;

    static void install(std::shared_ptr<SpeechServerApi> api);
    static SpeechServerApi &current();
};

} // namespace media
