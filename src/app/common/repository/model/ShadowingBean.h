// One sentence entry of the request that saves a dubbing work. Only ever written.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::shadowing_bean {

struct SentenceData
{
    // `scoreText` is the score text of the sentence's scoring result; a sentence without a
    // result is saved with "0".
    SentenceData(std::int64_t readSentenceId, const Text &scoreText, Text voiceUrl);

    std::int64_t readSentenceId;
    Text score; // a text here, unlike the integer score of a saved work's sentence
    Text voiceUrl; // the uploaded recording

    Json toJson() const;
};

} // namespace model::shadowing_bean
