// The learner's own word notebooks ("/userSelfBook/selfBookList"); SelfBookItem is also one
// element of the notebooks that hold a given word.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::self_book_list_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct SelfBookItem
{
    Int bookId;
    Text bookName;
    Int wordsNum;
    Text bookCover;
    // true: this notebook already holds the word that was asked about
    Bool hasWord;

    static SelfBookItem fromJson(const Json &json);
    Json toJson() const;
};

struct SelfBookListBean
{
    Beans<SelfBookItem> dataList;
    // words in the default new-word book (empty counts as 0)
    Int userNewNum;

    static SelfBookListBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::self_book_list_bean
