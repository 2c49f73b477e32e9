// Article lists grouped by day, by category or by page.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_book_list_by_time {

// One article in a list.
struct BookInfoList
{
    Text bookCnName;
    Text bookEnName;
    Int bookId;
    Text bookImg;
    Int bookType;
    Int clickNum;
    Int collectStatus; // 1 collected
    Text createTime;
    Text kindName;
    Text kindParentName; // level label
    Int wordNum;
    Text kindTagImg;
    Text readTime;
    Int studyStatus; // 1 in study, 2 finished
    Int topicKindId;

    static BookInfoList fromJson(const Json &json);
    Json toJson() const;
};

// One group of articles.
struct SwBookListByTime
{
    Text dateTime; // the group's date or heading as the server formats it
    Text date; // "dateTime" when the server sends none
    Beans<BookInfoList> bookInfoList;
    Int totalNum;

    static SwBookListByTime fromJson(const Json &json);
    Json toJson() const;
};

// Article groups, one a day.
struct SwBookTimeList
{
    Beans<SwBookListByTime> dataList; // always present: an answer without it fails

    static SwBookTimeList fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_book_list_by_time
