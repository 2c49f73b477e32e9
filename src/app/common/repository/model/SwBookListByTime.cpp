/*
 * Converts article lists between server JSON and structs, one fromJson and toJson pair per type.
 * SwBookTimeList holds groups, a group holds articles, and the nested lists go through the element
 * type's own pair, so a call on the outermost type converts the whole tree. The calls share no
 * state: fromJson fills a fresh bean and toJson leaves its object unchanged.
 */
#include "common/repository/model/SwBookListByTime.h"

namespace model::sw_book_list_by_time {

BookInfoList BookInfoList::fromJson(const Json &json)
{
    BeanReader in(json);
    BookInfoList bean;
    in.read("bookCnName", bean.bookCnName);
    in.read("bookEnName", bean.bookEnName);
    in.read("bookId", bean.bookId);
    in.read("bookImg", bean.bookImg);
    in.read("bookType", bean.bookType);
    in.read("clickNum", bean.clickNum);
    in.read("collectStatus", bean.collectStatus);
    in.read("createTime", bean.createTime);
    in.read("kindName", bean.kindName);
    in.read("kindParentName", bean.kindParentName);
    in.read("wordNum", bean.wordNum);
    in.read("kindTagImg", bean.kindTagImg);
    in.read("readTime", bean.readTime);
    in.read("studyStatus", bean.studyStatus);
    in.read("topicKindId", bean.topicKindId);
    return bean;
}

Json BookInfoList::toJson() const
{
    BeanWriter out;
    out.write("bookCnName", bookCnName);
    out.write("bookEnName", bookEnName);
    out.write("bookId", bookId);
    out.write("bookImg", bookImg);
    out.write("bookType", bookType);
    out.write("clickNum", clickNum);
    out.write("collectStatus", collectStatus);
    out.write("createTime", createTime);
    out.write("kindName", kindName);
    out.write("kindParentName", kindParentName);
    out.write("wordNum", wordNum);
    out.write("kindTagImg", kindTagImg);
    out.write("readTime", readTime);
    out.write("studyStatus", studyStatus);
    out.write("topicKindId", topicKindId);
    return out.take();
}

SwBookListByTime SwBookListByTime::fromJson(const Json &json)
{
    BeanReader in(json);
    SwBookListByTime bean;
    in.read("dateTime", bean.dateTime);
    // Picks the key before reading: "date" if the group has one, otherwise "dateTime". With
    // dateTime "Today" and no date, both members become "Today". toJson then writes both keys, so
    // the copied heading counts as a sent date when that JSON is read again.
    in.read(in.presentOr("date", "dateTime"), bean.date);
    in.read("bookInfoList", bean.bookInfoList);
    in.read("totalNum", bean.totalNum);
    return bean;
}

Json SwBookListByTime::toJson() const
{
    BeanWriter out;
    out.write("bookInfoList", bookInfoList);
    out.write("dateTime", dateTime);
    out.write("totalNum", totalNum);
    out.write("date", date);
    return out.take();
}

SwBookTimeList SwBookTimeList::fromJson(const Json &json)
{
    BeanReader in(json);
    SwBookTimeList bean;
    // Uses require, unlike the plain reads of a group, so a missing list is an error and not an
    // empty result.
    in.require("dataList", bean.dataList);
    return bean;
}

Json SwBookTimeList::toJson() const
{
    BeanWriter out;
    out.write("dataList", dataList);
    return out.take();
}

} // namespace model::sw_book_list_by_time
