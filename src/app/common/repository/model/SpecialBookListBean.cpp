/*
 * Converts a page of books between JSON and beans, the page object holding the SpecialBookItemBean
 * entries and a total. Both types read and write the same set of keys, and nothing is computed or
 * compared on the way. A new field therefore needs three edits: the member, a read and a write.
 */
#include "common/repository/model/SpecialBookListBean.h"

namespace net::special_book_list_bean {

using model::BeanReader;
using model::BeanWriter;

SpecialBookItemBean SpecialBookItemBean::fromJson(const Json &json)
{
    BeanReader in(json);
    SpecialBookItemBean bean;
    in.read("bookCover", bean.bookCover);
    in.read("bookId", bean.bookId);
    in.read("bookName", bean.bookName);
    in.read("bookTypeName", bean.bookTypeName);
    in.read("bookWordsNum", bean.bookWordsNum);
    // The status numbers and ids pass through as plain integers; no range is checked, so an
    // unfamiliar value reaches the user of the bean unchanged.
    in.read("showStatus", bean.showStatus);
    in.read("stageId", bean.stageId);
    in.read("typeId", bean.typeId);
    in.read("unitStatus", bean.unitStatus);
    return bean;
}

Json SpecialBookItemBean::toJson() const
{
    BeanWriter out;
    out.write("bookCover", bookCover);
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("bookTypeName", bookTypeName);
    out.write("bookWordsNum", bookWordsNum);
    out.write("showStatus", showStatus);
    out.write("stageId", stageId);
    out.write("typeId", typeId);
    out.write("unitStatus", unitStatus);
    return out.take();
}

SpecialBookListBean SpecialBookListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    SpecialBookListBean bean;
    in.read("dataBeans", bean.dataBeans);
    in.read("totalSize", bean.totalSize);
    return bean;
}

Json SpecialBookListBean::toJson() const
{
    BeanWriter out;
    out.write("dataBeans", dataBeans);
    out.write("totalSize", totalSize);
    return out.take();
}

} // namespace net::special_book_list_bean
