/*
 * Converts a video course and its parts between JSON and beans. Both readers fill a new bean key
 * by key, and the writers put out the same keys, so a new member needs a line on each side or it
 * is lost on a round trip.
 */
#include "common/repository/model/VideoCourse.h"

namespace net::video_course {

using model::BeanReader;
using model::BeanWriter;

CourseList CourseList::fromJson(const Json &json)
{
    BeanReader in(json);
    CourseList bean;
    in.read("dataId", bean.dataId);
    in.read("title", bean.title);
    in.read("subTitle", bean.subTitle);
    in.read("iconUrl", bean.iconUrl);
    in.read("section", bean.section);
    in.read("minute", bean.minute);
    // Kept as it arrives; the choice between phonics and grammar is not made here.
    in.read("dataType", bean.dataType);
    return bean;
}

Json CourseList::toJson() const
{
    BeanWriter out;
    out.write("dataId", dataId);
    out.write("title", title);
    out.write("subTitle", subTitle);
    out.write("iconUrl", iconUrl);
    out.write("section", section);
    out.write("minute", minute);
    out.write("dataType", dataType);
    return out.take();
}

// title, subTitle and iconUrl exist on both levels: these are the course's own, while the parts
// bring theirs inside courseList.
VideoCourse VideoCourse::fromJson(const Json &json)
{
    BeanReader in(json);
    VideoCourse bean;
    in.read("title", bean.title);
    in.read("backTitle", bean.backTitle);
    in.read("subTitle", bean.subTitle);
    in.read("iconUrl", bean.iconUrl);
    in.read("kfUrl", bean.kfUrl);
    in.read("courseList", bean.courseList);
    return bean;
}

Json VideoCourse::toJson() const
{
    BeanWriter out;
    out.write("title", title);
    out.write("backTitle", backTitle);
    out.write("subTitle", subTitle);
    out.write("iconUrl", iconUrl);
    out.write("kfUrl", kfUrl);
    out.write("courseList", courseList);
    return out.take();
}

} // namespace net::video_course
