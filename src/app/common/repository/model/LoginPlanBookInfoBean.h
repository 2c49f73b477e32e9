// The learner's current plan book.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::login_plan_book_info_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// The four texts and ten whole numbers are independent fields: changing bookId, for instance,
// updates neither the name nor the cover, so a switch to another book needs a whole new bean.
struct LoginPlanBookInfoBean
{
    Text bookCover;
    Int bookId;
    Text bookName;
    Text bookTypeName;
    Int bookWordsNum;
    Int estimateCompletionDay;
    Int lastUnitId;
    Int showStatus;
    Int showTextBook;
    Int stageId;
    Int studyNum;
    Int typeId;
    Int unitStatus;
    Int readTypeId;

    static LoginPlanBookInfoBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::login_plan_book_info_bean
