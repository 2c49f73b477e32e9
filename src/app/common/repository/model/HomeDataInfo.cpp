/*
 * Converts the data of the reading home between JSON and a small tree of beans. HomeDataInfo is
 * the root with two separate lists, the categories and the blocks, and a block in turn holds its
 * own list of entries. Reading fills a new bean through BeanReader, and writing sends the same
 * keys through BeanWriter, so both halves of a pair must change together.
 */
#include "common/repository/model/HomeDataInfo.h"

namespace model::home_data_info {

// Reads one entry, not a list; the list is the bookInfoList field of the enclosing HomeKindList.
BookInfoList BookInfoList::fromJson(const Json &json)
{
    BeanReader in(json);
    BookInfoList bean;
    in.read("createTime", bean.createTime);
    in.read("dataId", bean.dataId);
    in.read("dataImage", bean.dataImage);
    in.read("kindId", bean.kindId);
    in.read("orderNum", bean.orderNum);
    in.read("secondTitle", bean.secondTitle);
    in.read("title", bean.title);
    return bean;
}

Json BookInfoList::toJson() const
{
    BeanWriter out;
    out.write("createTime", createTime);
    out.write("dataId", dataId);
    out.write("dataImage", dataImage);
    out.write("kindId", kindId);
    out.write("orderNum", orderNum);
    out.write("secondTitle", secondTitle);
    out.write("title", title);
    return out.take();
}

HomeKindList HomeKindList::fromJson(const Json &json)
{
    BeanReader in(json);
    HomeKindList bean;
    in.read("bookId", bean.bookId);
    // The entries sit inside their block, so a block's own kindId and orderNum are separate from
    // the keys of the same name in its entries.
    in.read("bookInfoList", bean.bookInfoList);
    in.read("bookType", bean.bookType);
    in.read("kindId", bean.kindId);
    in.read("kindName", bean.kindName);
    in.read("orderNum", bean.orderNum);
    in.read("type", bean.type);
    in.read("logoUrl", bean.logoUrl);
    return bean;
}

Json HomeKindList::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("bookInfoList", bookInfoList);
    out.write("bookType", bookType);
    out.write("kindId", kindId);
    out.write("kindName", kindName);
    out.write("orderNum", orderNum);
    out.write("type", type);
    out.write("logoUrl", logoUrl);
    return out.take();
}

AllKindList AllKindList::fromJson(const Json &json)
{
    BeanReader in(json);
    AllKindList bean;
    in.read("kindId", bean.kindId);
    in.read("kindImage", bean.kindImage);
    in.read("kindName", bean.kindName);
    return bean;
}

Json AllKindList::toJson() const
{
    BeanWriter out;
    out.write("kindId", kindId);
    out.write("kindImage", kindImage);
    out.write("kindName", kindName);
    return out.take();
}

HomeDataInfo HomeDataInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    HomeDataInfo bean;
    in.read("allKindList", bean.allKindList);
    // The order of this list matters, as the blocks are displayed in it; orderNum is only carried
    // along here and nothing is sorted by it.
    in.read("homeKindList", bean.homeKindList);
    return bean;
}

Json HomeDataInfo::toJson() const
{
    BeanWriter out;
    out.write("allKindList", allKindList);
    out.write("homeKindList", homeKindList);
    return out.take();
}

} // namespace model::home_data_info
