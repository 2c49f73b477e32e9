// The words of one chapter, one page at a time.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::catalogue_word_kind_and_words {

struct WordBeanList
{
    Int newWordStatus; // 1: in one of the learner's word notebooks, 0: not; pages update it
    Text wordName;
    Text wordSymbolEn;
    Text wordTranslate;
    Text wordVoiceEn; // pronunciation URL
    Int wordsBasicId;

    static WordBeanList fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::catalogue_word_kind_and_words
