/*
 * Converts an article search result between JSON and a struct, using the day lists' BookInfoList
 * for the articles found.
 */
#include "common/repository/model/SwSearchBook.h"

namespace model::sw_search_book {

SwSearchBook SwSearchBook::fromJson(const Json &json)
{
    BeanReader in(json);
    SwSearchBook bean;
    in.read("bookInfoList", bean.bookInfoList);
    return bean;
}

Json SwSearchBook::toJson() const
{
    BeanWriter out;
    out.write("bookInfoList", bookInfoList);
    return out.take();
}

} // namespace model::sw_search_book
