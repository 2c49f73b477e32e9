#pragma once

// The API server's short-lived speech-synthesis token (read and written by the rule of
// WireJson.h).

#include "common/repository/model/WireJson.h"

namespace media::hs_tts_token_json {

using namespace media::wire;

struct HsTtsTokenJson {
    Text appId, cluster;
    Num expiresAt; // lifetime in seconds, counted from receipt
    Text jwtToken, requestUrl, voiceType;
    static auto fields()
    {
        return std::tuple(field("appId", &HsTtsTokenJson::appId), field("cluster", &HsTtsTokenJson::cluster),
                          field("expiresAt", &HsTtsTokenJson::expiresAt), field("jwtToken", &HsTtsTokenJson::jwtToken),
                          field("requestUrl", &HsTtsTokenJson::requestUrl),
                          field("voiceType", &HsTtsTokenJson::voiceType));
    }
};

} // namespace media::hs_tts_token_json
