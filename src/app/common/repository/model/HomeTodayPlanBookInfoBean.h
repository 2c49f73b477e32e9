// Today's numbers of the plan of one book.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::home_today_plan_book_info_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// Plain data with public fields: fromJson returns a new bean instead of changing an existing one,
// and toJson is const, so writing leaves the numbers untouched.
struct HomeTodayPlanBookInfoBean
{
    Int completeBook;
    Int planId;
    Int todayAllNum;
    Int todayReviewDataNum;
    Int todayReviewedDataNum;
    Int todayStudyNum;

    static HomeTodayPlanBookInfoBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::home_today_plan_book_info_bean
