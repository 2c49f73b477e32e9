// The plan options that a book offers.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::select_book_plan_setting_info_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct BookPlanSettingInfo
{
    // [words per day, days] per option, in display order
    std::vector<std::vector<std::int64_t>> setUpList;
    // preselected option (empty counts as 0)
    Int defaultNumIndex;

    static BookPlanSettingInfo fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::select_book_plan_setting_info_bean
