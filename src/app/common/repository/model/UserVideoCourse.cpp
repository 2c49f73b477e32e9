/*
 * Converts the list of a learner's video courses between JSON and UserVideoCourse. The outer bean
 * passes its one list through the same read and write calls that DataList uses for plain members,
 * and both readers fill a fresh bean.
 */
#include "common/repository/model/UserVideoCourse.h"

namespace net::user_video_course {

using model::BeanReader;
using model::BeanWriter;

DataList DataList::fromJson(const Json &json)
{
    BeanReader in(json);
    DataList bean;
    in.read("courseId", bean.courseId);
    in.read("courseImageUrl", bean.courseImageUrl);
    return bean;
}

Json DataList::toJson() const
{
    BeanWriter out;
    out.write("courseId", courseId);
    out.write("courseImageUrl", courseImageUrl);
    return out.take();
}

UserVideoCourse UserVideoCourse::fromJson(const Json &json)
{
    BeanReader in(json);
    UserVideoCourse bean;
    in.read("dataList", bean.dataList);
    return bean;
}

Json UserVideoCourse::toJson() const
{
    BeanWriter out;
    out.write("dataList", dataList);
    return out.take();
}

} // namespace net::user_video_course
