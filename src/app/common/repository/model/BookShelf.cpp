/*
 * Maps one entry of a book list to and from JSON. The bean is flat apart from its list of tag
 * texts, and books and articles share it, told apart by bookType. The keys of the two methods must
 * stay the same, or a value written by toJson would be missing under the name fromJson asks for.
 */
#include "common/repository/model/BookShelf.h"

namespace net::book_shelf {

using model::BeanReader;
using model::BeanWriter;

BookShelf BookShelf::fromJson(const Json &json)
{
    // BeanReader needs no model:: prefix here because of the using-declaration in this file; the
    // header brings in only the value types.
    BeanReader in(json);
    BookShelf bean;
    in.read("bookDesc", bean.bookDesc);
    in.read("bookId", bean.bookId);
    in.read("bookName", bean.bookName);
    in.read("bookTagList", bean.bookTagList);
    in.read("bookUrl", bean.bookUrl);
    in.read("clickNum", bean.clickNum);
    in.read("collectNum", bean.collectNum);
    in.read("collectStatus", bean.collectStatus);
    in.read("startNums", bean.startNums);
    in.read("wordNum", bean.wordNum);
    // The number is kept as it comes, with no check against the two kinds: 1 is a book, 2 an
    // article, and another value would have to be handled by the caller.
    in.read("bookType", bean.bookType);
    in.read("createTime", bean.createTime);
    in.read("kindName", bean.kindName);
    in.read("kindParentName", bean.kindParentName);
    in.read("bookEnName", bean.bookEnName);
    in.read("studyStatus", bean.studyStatus);
    return bean;
}

Json BookShelf::toJson() const
{
    BeanWriter out;
    out.write("bookDesc", bookDesc);
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("bookTagList", bookTagList);
    out.write("bookUrl", bookUrl);
    out.write("clickNum", clickNum);
    out.write("collectNum", collectNum);
    out.write("collectStatus", collectStatus);
    out.write("startNums", startNums);
    out.write("wordNum", wordNum);
    out.write("bookType", bookType);
    out.write("createTime", createTime);
    out.write("kindName", kindName);
    out.write("kindParentName", kindParentName);
    out.write("bookEnName", bookEnName);
    out.write("studyStatus", studyStatus);
    return out.take();
}

} // namespace net::book_shelf
