// The learner's current school textbook, as the reading home shows it.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::text_book_home_data {

// An answer without "bookName" means the learner has no current textbook.
struct TextBookHomeData
{
    Text bookCover;
    Text bookDesc;
    Int bookId;
    Text bookName;
    Text bookTypeName;
    Int grade; // the reading home's current grade
    Int kindId; // the reading home's current textbook version
    Text typeName; // the version's name
    Int unitNum;
    Int wordsNum;
    Text gradeName;

    static TextBookHomeData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::text_book_home_data
