// The outcome of adding words to a notebook ("/userSelfBook/addSelfBookWords"). Every list is
// written always, null when the answer had none.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::add_selfbook_words_result_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct AddSelfBookWordsResultBean
{
    Int successNum;
    std::optional<Texts> successWordsList;
    // whole numbers only; no list when absent
    Values successWordsIdList;
    Int notFindNum;
    std::optional<Texts> notFindWordsList;
    Int haveNum;
    std::optional<Texts> haveWordsList;

    static AddSelfBookWordsResultBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::add_selfbook_words_result_bean
