// A readable book of the library with its chapter list.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::book_detail_data {

// One chapter in the book's list.
struct CatalogueDtoList
{
    Int catalogueId;
    Text catalogueName;
    Int clickNum; // how many learners studied the chapter
    Int duration;
    Text durationStr;

    static CatalogueDtoList fromJson(const Json &json);
    Json toJson() const;
};

struct BookDetailData
{
    Text bookDesc;
    Int bookId;
    Text bookName;
    Text bookUrl; // cover image
    Beans<CatalogueDtoList> catalogueDtoList; // in reading order
    Int chapterNum;
    Int clickNum; // play count
    Int collectNum;
    Int collectStatus; // 1 collected; the book page sets 1 or 0 after (un)collecting
    Text startNum; // star rating
    Text title;
    Int wordNum; // vocabulary size

    static BookDetailData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::book_detail_data
