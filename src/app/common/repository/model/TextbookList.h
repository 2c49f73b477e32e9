// The textbooks of one grade and version; the textbook sheet lists "sefBookList".
#pragma once

#include "common/repository/model/TextbookKindByGradeData.h"

namespace model::textbook_list {

using textbook_kind_by_grade_data::BookItem;
using textbook_kind_by_grade_data::BookTypeItem;

// The answer has exactly the keys, kinds and order of a textbook version.
struct TextbookListData : textbook_kind_by_grade_data::BookStageResult
{
    static TextbookListData fromJson(const Json &json);
};

} // namespace model::textbook_list
