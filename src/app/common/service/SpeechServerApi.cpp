#include "common/service/SpeechServerApi.h"

#include "core/channel/ServiceRegistry.h"

namespace media {

namespace {

class MissingServerApi final : public SpeechServerApi {
public:
    core::Future<qint64> nowTimestamp() override { return core::Future<qint64>::failed(missing()); }
    core::Future<std::optional<hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override
    {
        return core::Future<std::optional<hs_tts_token_json::HsTtsTokenJson>>::failed(missing());
    }
    core::Future<huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override
    {
        return core::Future<huo_shan_ocr_bean::HuoShanOcrBean>::failed(missing());
    }
    // Cannot fail like the other calls, so it answers as if nobody were logged in.
    QString learnerId() const override { return {}; }

private:
    static core::Failure missing()
    {
        return core::Failure::of(QStringLiteral("服务暂不可用"), core::channel::kNotImplemented);
    }
};

std::shared_ptr<SpeechServerApi> &installed()
{
    static std::shared_ptr<SpeechServerApi> api = std::make_shared<MissingServerApi>();
    return api;
}

} // namespace

void SpeechServerApi::install(std::shared_ptr<SpeechServerApi> api)
{
    installed() = api ? std::move(api) : std::make_shared<MissingServerApi>();
}

SpeechServerApi &SpeechServerApi::current() { return *installed(); }

} // namespace media
