// The result of an article search.
#pragma once

#include "common/repository/model/BeanJson.h"
#include "common/repository/model/SwBookListByTime.h"

namespace model::sw_search_book {

struct SwSearchBook
{
    Beans<sw_book_list_by_time::BookInfoList> bookInfoList;

    static SwSearchBook fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_search_book
