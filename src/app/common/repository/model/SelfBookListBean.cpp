/*
 * Converts the list of notebooks and its single entries between JSON and beans. SelfBookListBean
 * is the outer object and holds SelfBookItem entries, which can also be parsed alone through their
 * own fromJson. Reader and writer use the same key names, so the two must be changed together.
 */
#include "common/repository/model/SelfBookListBean.h"

namespace net::self_book_list_bean {

using model::BeanReader;
using model::BeanWriter;

SelfBookItem SelfBookItem::fromJson(const Json &json)
{
    BeanReader in(json);
    SelfBookItem bean;
    in.read("bookId", bean.bookId);
    in.read("bookName", bean.bookName);
    in.read("wordsNum", bean.wordsNum);
    in.read("bookCover", bean.bookCover);
    in.read("hasWord", bean.hasWord);
    return bean;
}

Json SelfBookItem::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("wordsNum", wordsNum);
    out.write("bookCover", bookCover);
    out.write("hasWord", hasWord);
    return out.take();
}

SelfBookListBean SelfBookListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    SelfBookListBean bean;
    in.read("dataList", bean.dataList);
    // Read without a fallback, so treating an empty count as 0 is left to the code that uses the
    // bean.
    in.read("userNewNum", bean.userNewNum);
    return bean;
}

Json SelfBookListBean::toJson() const
{
    BeanWriter out;
    out.write("dataList", dataList);
    out.write("userNewNum", userNewNum);
    return out.take();
}

} // namespace net::self_book_list_bean
