/*
 * Converts the tree of study kinds between JSON and beans. StudyAllKindInfo and KindChildList read
 * the same five keys, with the child kinds under kindChildList, but they differ when writing: only
 * KindChildList leaves that key out when its list is not set.
 */
#include "common/repository/model/StudyAllKindInfo.h"

namespace net::study_all_kind_info {

using model::BeanReader;
using model::BeanWriter;

KindChildList KindChildList::fromJson(const Json &json)
{
    BeanReader in(json);
    KindChildList bean;
    in.read("kindChildList", bean.kindChildList);
    in.read("kindId", bean.kindId);
    in.read("kindName", bean.kindName);
    in.read("orderNum", bean.orderNum);
    in.read("parentId", bean.parentId);
    return bean;
}

Json KindChildList::toJson() const
{
    BeanWriter out;
    // A node without a child list gets no kindChildList key at all; dropping the test would hand
    // an unset list to the writer.
    if (kindChildList)
        out.write("kindChildList", kindChildList);
    out.write("kindId", kindId);
    out.write("kindName", kindName);
    out.write("orderNum", orderNum);
    out.write("parentId", parentId);
    return out.take();
}

StudyAllKindInfo StudyAllKindInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    StudyAllKindInfo bean;
    in.read("kindChildList", bean.kindChildList);
    in.read("kindId", bean.kindId);
    in.read("kindName", bean.kindName);
    in.read("orderNum", bean.orderNum);
    in.read("parentId", bean.parentId);
    return bean;
}

Json StudyAllKindInfo::toJson() const
{
    BeanWriter out;
    // Written without a test, so an unset list is left to the writer's own handling.
    out.write("kindChildList", kindChildList);
    out.write("kindId", kindId);
    out.write("kindName", kindName);
    out.write("orderNum", orderNum);
    out.write("parentId", parentId);
    return out.take();
}

} // namespace net::study_all_kind_info
