// The book category tree: top-level categories with their sub-categories.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::study_all_kind_info {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// One sub-category. Deeper levels are kept as the server sent them.
struct KindChildList
{
    // raw objects; written only when present
    Values kindChildList;
    Int kindId;
    Text kindName;
    Int orderNum;
    Int parentId;

    static KindChildList fromJson(const Json &json);
    Json toJson() const;
};

struct StudyAllKindInfo
{
    Beans<KindChildList> kindChildList;
    Int kindId;
    Text kindName;
    Int orderNum;
    Int parentId;

    static StudyAllKindInfo fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::study_all_kind_info
