/*
 * Maps one word of a lesson's list to and from JSON through three matching keys. The bean is flat,
 * so neither direction involves a nested bean, and a key changed in one method must change in the
 * other.
 */
#include "common/repository/model/BookCourseWordsDetail.h"

namespace model::book_course_words_detail {

BookCourseWordsDetail BookCourseWordsDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    BookCourseWordsDetail bean;
    in.read("bookWordId", bean.bookWordId);
    in.read("wordName", bean.wordName);
    in.read("wordsBasicId", bean.wordsBasicId);
    return bean;
}

Json BookCourseWordsDetail::toJson() const
{
    BeanWriter out;
    out.write("bookWordId", bookWordId);
    out.write("wordName", wordName);
    out.write("wordsBasicId", wordsBasicId);
    return out.take();
}

} // namespace model::book_course_words_detail
