/*
 * Converts the article home between JSON and structs: a category tree and three banner addresses.
 * SwHomeData reads the top categories as KindList, and below them ChildKindList repeats itself for
 * the deeper levels. The whole tree is built in one fromJson call and shares nothing with the
 * JSON's later use.
 */
#include "common/repository/model/SwHomeData.h"

namespace model::sw_home_data {

ChildKindList ChildKindList::fromJson(const Json &json)
{
    BeanReader in(json);
    ChildKindList bean;
    // Recurses into the same type. A child holding one grandchild makes two nested calls, and a
    // branch ends where a node brings no children, so the depth follows the data.
    in.read("childKindList", bean.childKindList);
    in.read("kindId", bean.kindId);
    in.read("kindImg", bean.kindImg);
    in.read("kindName", bean.kindName);
    in.read("orderNum", bean.orderNum);
    return bean;
}

Json ChildKindList::toJson() const
{
    BeanWriter out;
    out.write("childKindList", childKindList);
    out.write("kindId", kindId);
    out.write("kindImg", kindImg);
    out.write("kindName", kindName);
    out.write("orderNum", orderNum);
    return out.take();
}

KindList KindList::fromJson(const Json &json)
{
    BeanReader in(json);
    KindList bean;
    in.read("childKindList", bean.childKindList);
    in.read("kindId", bean.kindId);
    in.read("kindImg", bean.kindImg);
    in.read("kindName", bean.kindName);
    in.read("orderNum", bean.orderNum);
    // This key and "kindSelectImg" exist for top categories alone; ChildKindList has no member for
    // them and does not keep them.
    in.read("kindDesc", bean.kindDesc);
    in.read("kindSelectImg", bean.kindSelectImg);
    return bean;
}

Json KindList::toJson() const
{
    BeanWriter out;
    out.write("childKindList", childKindList);
    out.write("kindId", kindId);
    out.write("kindImg", kindImg);
    out.write("kindSelectImg", kindSelectImg);
    out.write("kindName", kindName);
    out.write("kindDesc", kindDesc);
    out.write("orderNum", orderNum);
    return out.take();
}

SwHomeData SwHomeData::fromJson(const Json &json)
{
    BeanReader in(json);
    SwHomeData bean;
    in.read("kindList", bean.kindList);
    in.read("realExamBannerUrl", bean.realExamBannerUrl);
    in.read("realExamBannerPadUrl", bean.realExamBannerPadUrl);
    in.read("realExamBannerLandscapeUrl", bean.realExamBannerLandscapeUrl);
    return bean;
}

Json SwHomeData::toJson() const
{
    BeanWriter out;
    out.write("kindList", kindList);
    out.write("realExamBannerUrl", realExamBannerUrl);
    out.write("realExamBannerPadUrl", realExamBannerPadUrl);
    out.write("realExamBannerLandscapeUrl", realExamBannerLandscapeUrl);
    return out.take();
}

} // namespace model::sw_home_data
