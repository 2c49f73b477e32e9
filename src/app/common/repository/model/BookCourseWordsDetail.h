// One word of a textbook lesson's word list.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::book_course_words_detail {

struct BookCourseWordsDetail
{
    Int bookWordId;
    Text wordName;
    Int wordsBasicId;

    static BookCourseWordsDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::book_course_words_detail
