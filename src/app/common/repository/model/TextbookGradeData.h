// The school stages with their grades, from which the learner picks a grade.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::textbook_grade_data {

struct GradeKeyValue
{
    Text key; // the grade number as text
    Text value; // the grade's name on its chip

    static GradeKeyValue fromJson(const Json &json);
    Json toJson() const;
};

// One school stage.
struct TextbookGradeItem
{
    Text iconImg;
    Text textImg; // image of the stage's title
    Beans<GradeKeyValue> list; // the stage's grades, in display order

    static TextbookGradeItem fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::textbook_grade_data
