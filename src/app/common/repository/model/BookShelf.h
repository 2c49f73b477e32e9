// One book or article of a book list (search, categories, collected and recently read books).
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::book_shelf {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct BookShelf
{
    Text bookDesc;
    Int bookId;
    Text bookName;
    Texts bookTagList;
    Text bookUrl;
    Int clickNum;
    Int collectNum;
    // 1: collected by this learner
    Int collectStatus;
    // rating, stars out of 5
    Int startNums;
    Int wordNum;
    // 1 book, 2 article
    Int bookType;
    Text createTime;
    Text kindName;
    Text kindParentName;
    Text bookEnName;
    Int studyStatus;

    static BookShelf fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::book_shelf
