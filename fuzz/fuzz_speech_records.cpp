// libFuzzer target: arbitrary bytes as the speech services' answers and files: the scoring
// records, the recognition token and answer with its content list, the synthesis token, the
// synthesis answer's Base64 audio and a cached speech file.
#include "FuzzSupport.h"

#include "common/repository/model/HsTtsTokenJson.h"
#include "common/repository/model/HuoShanOcrBean.h"
#include "common/repository/model/OcrResultBean.h"
#include "common/repository/model/StData.h"
#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/VoiceWordDto.h"
#include "common/service/TtsManager.h"
#include "common/utils/HuoShanOcrUtils.h"

namespace {

template <typename R>
void wireRoundTrip(const QByteArray &bytes)
{
    try {
        const R record = media::wire::parse<R>(bytes);
        const auto written = media::wire::toJson(record);
        (void)media::wire::fromJson<R>(media::wire::Json::parse(written.dump()));
    } catch (const media::wire::WireError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    wireRoundTrip<media::st_data::StData>(bytes);
    wireRoundTrip<media::voice_word_dto::VoiceWordDto>(bytes);
    wireRoundTrip<media::huo_shan_ocr_bean::HuoShanOcrBean>(bytes);
    wireRoundTrip<media::hs_tts_token_json::HsTtsTokenJson>(bytes);
    wireRoundTrip<media::ocr_result_bean::OcrResultBean>(bytes);
    try {
        (void)media::HuoShanOcrUtils::_configWord(media::wire::parse<media::ocr_result_bean::OcrResultBean>(bytes));
    } catch (const media::wire::WireError &) {
    }
    try {
        const auto json = model::json_nesting::parseOrThrow<media::voice_dto::Json>(bytes);
        if (json.is_object())
            (void)media::voice_dto::VoiceDto::fromJson(json).toJson().dump();
    } catch (const std::exception &) {
        // Stored and answered scores are read this way: anything unreadable counts as none.
    }
    (void)media::TtsManager::answerAudio(bytes);
    (void)media::TtsManager::cachedAudio(bytes, QStringLiteral("0cc175b9c0f1b6a831c399e269772661"));
    return 0;
}
