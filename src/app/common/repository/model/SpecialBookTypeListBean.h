// One category of books that can become a plan book.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::special_book_type_list_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct SpecialBookTypeListBean
{
    Int typeId;
    Text typeName;

    static SpecialBookTypeListBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::special_book_type_list_bean
