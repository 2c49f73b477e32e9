// The reading home: its content categories and its blocks of entries.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::home_data_info {

// One entry of a home block.
struct BookInfoList
{
    Text createTime;
    Int dataId; // the content the entry stands for
    Text dataImage;
    Int kindId;
    Int orderNum;
    Text secondTitle;
    Text title;

    static BookInfoList fromJson(const Json &json);
    Json toJson() const;
};

// One block of the reading home; pages also make one with only a title.
struct HomeKindList
{
    Int bookId;
    Beans<BookInfoList> bookInfoList;
    Int bookType;
    Int kindId;
    Text kindName; // the block's title
    Int orderNum;
    Int type; // layout: 1 hot articles, 3 classics, 4 speech and interview; no block otherwise
    Text logoUrl;

    static HomeKindList fromJson(const Json &json);
    Json toJson() const;
};

// One content category.
struct AllKindList
{
    Int kindId;
    Text kindImage;
    Text kindName;

    static AllKindList fromJson(const Json &json);
    Json toJson() const;
};

struct HomeDataInfo
{
    Beans<AllKindList> allKindList;
    Beans<HomeKindList> homeKindList; // in display order

    static HomeDataInfo fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::home_data_info
