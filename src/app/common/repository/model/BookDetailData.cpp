/*
 * Converts a book and its chapter list between JSON and beans. BookDetailData reads and writes the
 * book's own fields and carries its chapters as a list of CatalogueDtoList, which has the same
 * pair of methods for one chapter. Both directions use identical keys, so what toJson writes has
 * the names fromJson looks for.
 */
#include "common/repository/model/BookDetailData.h"

namespace model::book_detail_data {

CatalogueDtoList CatalogueDtoList::fromJson(const Json &json)
{
    BeanReader in(json);
    CatalogueDtoList bean;
    in.read("catalogueId", bean.catalogueId);
    in.read("catalogueName", bean.catalogueName);
    // The same key also exists one level up in the book, with another meaning: here it counts
    // learners of the chapter, there plays of the book.
    in.read("clickNum", bean.clickNum);
    in.read("duration", bean.duration);
    in.read("durationStr", bean.durationStr);
    return bean;
}

Json CatalogueDtoList::toJson() const
{
    BeanWriter out;
    out.write("catalogueId", catalogueId);
    out.write("catalogueName", catalogueName);
    out.write("clickNum", clickNum);
    out.write("duration", duration);
    out.write("durationStr", durationStr);
    return out.take();
}

BookDetailData BookDetailData::fromJson(const Json &json)
{
    BeanReader in(json);
    BookDetailData bean;
    in.read("bookDesc", bean.bookDesc);
    in.read("bookId", bean.bookId);
    in.read("bookName", bean.bookName);
    in.read("bookUrl", bean.bookUrl);
    in.read("catalogueDtoList", bean.catalogueDtoList);
    in.read("chapterNum", bean.chapterNum);
    in.read("clickNum", bean.clickNum);
    in.read("collectNum", bean.collectNum);
    in.read("collectStatus", bean.collectStatus);
    // This rating is Text under the key "startNum", while BookShelf keeps an Int under
    // "startNums"; the two keys and types can't be swapped.
    in.read("startNum", bean.startNum);
    in.read("title", bean.title);
    in.read("wordNum", bean.wordNum);
    return bean;
}

Json BookDetailData::toJson() const
{
    BeanWriter out;
    out.write("bookDesc", bookDesc);
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("bookUrl", bookUrl);
    out.write("catalogueDtoList", catalogueDtoList);
    out.write("chapterNum", chapterNum);
    out.write("clickNum", clickNum);
    out.write("collectNum", collectNum);
    // Reflects a change made by the book page since loading: a book read with 0 and then collected
    // is written with 1.
    out.write("collectStatus", collectStatus);
    out.write("startNum", startNum);
    out.write("title", title);
    out.write("wordNum", wordNum);
    return out.take();
}

} // namespace model::book_detail_data
