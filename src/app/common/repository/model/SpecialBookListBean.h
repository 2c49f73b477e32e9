// One page of the books of a plan-book category.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::special_book_list_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// Each member has the same name as its JSON key, but the key is a separate string in the reader
// and writer: renaming a member does not rename the key.
struct SpecialBookItemBean
{
    Text bookCover;
    Int bookId;
    Text bookName;
    Text bookTypeName;
    Int bookWordsNum;
    Int showStatus;
    Int stageId;
    Int typeId;
    Int unitStatus;

    static SpecialBookItemBean fromJson(const Json &json);
    Json toJson() const;
};

struct SpecialBookListBean
{
    Beans<SpecialBookItemBean> dataBeans;
    // Sent along with the page, not derived from dataBeans, so it does not follow when entries are
    // added or removed.
    Int totalSize;

    static SpecialBookListBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::special_book_list_bean
