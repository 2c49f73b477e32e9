// The school stages and grades offered after a first login ("/person-info/getAddClassListData").
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::class_list_data {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// One selectable grade. It is declared before GradeData because that struct names it as a list
// element, and the same inner-first order holds down to ClassListData.
struct GradeDataList
{
    Number index;
    Text gradeType;
    Text gradeName;

    static GradeDataList fromJson(const Json &json);
    Json toJson() const;
};

// A title with its group of grades; a stage holds one such group.
struct GradeData
{
    Text gradeTitle;
    Beans<GradeDataList> data;

    static GradeData fromJson(const Json &json);
    Json toJson() const;
};

// One school stage.
struct ClassData
{
    Number index;
    // Number, like index, while the book models use Int for their kinds, so comparisons should
    // allow for the different type.
    Number typeKind;
    Text name;
    Text icon;
    Text kfSimpleCode;
    Bean<GradeData> gradeData;

    static ClassData fromJson(const Json &json);
    Json toJson() const;
};

struct ClassListData
{
    Text title;
    // Text although Bool is imported above, so callers must compare its characters and not treat
    // it as a truth value.
    Text skipFlg;
    Beans<ClassData> data;

    static ClassListData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::class_list_data
