#pragma once

// The API server's temporary token for the photo-recognition bot (read and written by the
// rule of WireJson.h).

#include "common/repository/model/WireJson.h"

namespace media::huo_shan_ocr_bean {

using namespace media::wire;

struct HuoShanOcrBean {
    Text dashcodeUrl, token, botId;
    Integer expires_at; // not used by the client
    static auto fields()
    {
        return std::tuple(field("dashcodeUrl", &HuoShanOcrBean::dashcodeUrl), field("token", &HuoShanOcrBean::token),
                          field("botId", &HuoShanOcrBean::botId), field("expires_at", &HuoShanOcrBean::expires_at));
    }
};

} // namespace media::huo_shan_ocr_bean
