/*
 * Converts the videos of one course part between JSON and a tree of beans. VideoCourseDetail is
 * the root and holds a DataInfo, which carries the list of categories next to the list of videos
 * grouped by category. Every level reads and writes the same keys in the same order.
 */
#include "common/repository/model/VideoCourseDetail.h"

namespace net::video_course_detail {

using model::BeanReader;
using model::BeanWriter;

VideoList VideoList::fromJson(const Json &json)
{
    BeanReader in(json);
    VideoList bean;
    in.read("videoId", bean.videoId);
    // Read as display text, so a length in seconds cannot be taken from it without parsing.
    in.read("duration", bean.duration);
    in.read("videoUrl", bean.videoUrl);
    in.read("videoName", bean.videoName);
    in.read("firstImageUrl", bean.firstImageUrl);
    return bean;
}

Json VideoList::toJson() const
{
    BeanWriter out;
    out.write("videoId", videoId);
    out.write("duration", duration);
    out.write("videoUrl", videoUrl);
    out.write("videoName", videoName);
    out.write("firstImageUrl", firstImageUrl);
    return out.take();
}

KindList KindList::fromJson(const Json &json)
{
    BeanReader in(json);
    KindList bean;
    in.read("kindId", bean.kindId);
    in.read("kindName", bean.kindName);
    return bean;
}

Json KindList::toJson() const
{
    BeanWriter out;
    out.write("kindId", kindId);
    out.write("kindName", kindName);
    return out.take();
}

// Not the CourseList of net::video_course, which describes a course part; the namespaces keep the
// two apart.
CourseList CourseList::fromJson(const Json &json)
{
    BeanReader in(json);
    CourseList bean;
    in.read("kindId", bean.kindId);
    in.read("kindName", bean.kindName);
    in.read("videoList", bean.videoList);
    return bean;
}

Json CourseList::toJson() const
{
    BeanWriter out;
    out.write("kindId", kindId);
    out.write("kindName", kindName);
    out.write("videoList", videoList);
    return out.take();
}

// The two lists are read independently, with no check that their categories agree.
DataInfo DataInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    DataInfo bean;
    in.read("kindList", bean.kindList);
    in.read("courseList", bean.courseList);
    return bean;
}

Json DataInfo::toJson() const
{
    BeanWriter out;
    out.write("kindList", kindList);
    out.write("courseList", courseList);
    return out.take();
}

VideoCourseDetail VideoCourseDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    VideoCourseDetail bean;
    in.read("title", bean.title);
    // The key is "subtitle" here but "subTitle" in VideoCourse; JSON keys are case-sensitive, so
    // the spellings cannot be swapped.
    in.read("subtitle", bean.subtitle);
    in.read("dataInfo", bean.dataInfo);
    return bean;
}

Json VideoCourseDetail::toJson() const
{
    BeanWriter out;
    out.write("title", title);
    out.write("subtitle", subtitle);
    out.write("dataInfo", dataInfo);
    return out.take();
}

} // namespace net::video_course_detail
