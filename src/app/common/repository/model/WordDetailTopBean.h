// The words of a study list, in study order, and the one to open first.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::word_detail_top_bean {

// One word of a study list.
struct TopList
{
    Int wordsBasicId;
    Text wordName;

    static TopList fromJson(const Json &json);
    Json toJson() const;
};

struct WordDetailTopBean
{
    Beans<TopList> topList; // one tab per word
    Int wordsIndex; // index into topList of the word to open first

    static WordDetailTopBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::word_detail_top_bean
