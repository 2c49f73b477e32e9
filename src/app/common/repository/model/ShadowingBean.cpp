/*
 * Builds one sentence entry from a recording and its score and writes it as JSON; there is no
 * reader for it.
 */
#include "common/repository/model/ShadowingBean.h"

namespace model::shadowing_bean {

namespace {
const QString kNoScore = QStringLiteral("0");
}

// Only a missing score becomes "0"; a score text that is present but empty stays empty.
SentenceData::SentenceData(std::int64_t readSentenceId, const Text &scoreText, Text voiceUrl)
    : readSentenceId(readSentenceId)
    , score(scoreText.value_or(kNoScore))
    , voiceUrl(std::move(voiceUrl))
{}

Json SentenceData::toJson() const
{
    BeanWriter out;
    out.writeValue("readSentenceId", readSentenceId);
    out.write("score", score);
    out.write("voiceUrl", voiceUrl);
    return out.take();
}

} // namespace model::shadowing_bean
