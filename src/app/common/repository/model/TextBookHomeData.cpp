/*
 * Carries the current textbook from JSON into a flat bean and back again. Nothing is computed or
 * checked between the two directions, and each key equals its field's name.
 */
#include "common/repository/model/TextBookHomeData.h"

namespace model::text_book_home_data {

TextBookHomeData TextBookHomeData::fromJson(const Json &json)
{
    BeanReader in(json);
    TextBookHomeData bean;
    in.read("bookCover", bean.bookCover);
    in.read("bookDesc", bean.bookDesc);
    in.read("bookId", bean.bookId);
    // A missing name is not turned into an error or a flag here, so callers recognise the case of
    // no current textbook by looking at this field themselves.
    in.read("bookName", bean.bookName);
    in.read("bookTypeName", bean.bookTypeName);
    in.read("grade", bean.grade);
    in.read("kindId", bean.kindId);
    in.read("typeName", bean.typeName);
    in.read("unitNum", bean.unitNum);
    in.read("wordsNum", bean.wordsNum);
    in.read("gradeName", bean.gradeName);
    return bean;
}

Json TextBookHomeData::toJson() const
{
    BeanWriter out;
    out.write("bookCover", bookCover);
    out.write("bookDesc", bookDesc);
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("bookTypeName", bookTypeName);
    out.write("grade", grade);
    out.write("kindId", kindId);
    out.write("typeName", typeName);
    out.write("unitNum", unitNum);
    out.write("wordsNum", wordsNum);
    out.write("gradeName", gradeName);
    return out.take();
}

} // namespace model::text_book_home_data
