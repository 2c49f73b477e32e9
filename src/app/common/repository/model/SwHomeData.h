// The article home: its category tree and the past-exam banner.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_home_data {

// A sub-category; sub-categories nest to any depth.
struct ChildKindList
{
    Beans<ChildKindList> childKindList;
    Int kindId;
    Text kindImg;
    Text kindName;
    Int orderNum;

    static ChildKindList fromJson(const Json &json);
    Json toJson() const;
};

// One article category.
struct KindList
{
    Beans<ChildKindList> childKindList;
    Int kindId;
    Text kindImg;
    Text kindName;
    Int orderNum;
    Text kindDesc;
    Text kindSelectImg; // for the selected state

    static KindList fromJson(const Json &json);
    Json toJson() const;
};

// The banner comes in three sizes; the article home picks one by window size and orientation.
struct SwHomeData
{
    Beans<KindList> kindList;
    Text realExamBannerUrl; // phone-sized portrait window
    Text realExamBannerPadUrl; // tablet-sized portrait window
    Text realExamBannerLandscapeUrl;

    static SwHomeData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_home_data
