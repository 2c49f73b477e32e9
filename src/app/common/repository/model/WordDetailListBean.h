// Full details of words of a study list (new-word book, own notebook, plan or review day).
#pragma once

#include "common/repository/model/WordDetailBean.h"

namespace model::word_detail_list_bean {

struct WordDetailListBean
{
    Beans<word_detail_bean::WordDetailBean> data; // in server order
    Int wordIndex;

    static WordDetailListBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::word_detail_list_bean
