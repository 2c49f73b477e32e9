#pragma once

// The short-lived credentials of the speech services, fetched from the API server, and the
// bridge that hands them (with the server clock and the learner's id) to the speech layer.

#include "common/repository/model/HsTtsTokenJson.h"
#include "common/repository/model/HuoShanOcrBean.h"
#include "common/service/SpeechServerApi.h"
#include "core/async/Future.h"

#include <optional>

namespace net {

class TtsApi {
public:
    static TtsApi &instance();

    // Nothing, and no request, while no learner is logged in.
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> getHuoShanTtsToken();
};

// What the speech layer asks of the server, answered by the routines above and the account API.
class ServerSpeechApi : public media::SpeechServerApi {
public:
    core::Future<qint64> nowTimestamp() override;
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override;
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override;
    QString learnerId() const override;
};

} // namespace net
